#pragma once
// A frame and load timer on the monotonic clock: a change of the system clock has no effect and no
// answer is ever negative.

#include <chrono>

namespace qelcore
{
class CTimer
{
  public:
    CTimer();

    // Seconds since the previous call or the last Zero() (the first call: since construction).
    float GetElapsedTime();
    // Restarts the elapsed-time measurement; the absolute time is not affected.
    void Zero();
    // Seconds since construction.
    double GetAbsoluteTime() const;

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point mStart;
    Clock::time_point mLast;
};
} // namespace qelcore
