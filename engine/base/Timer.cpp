/*
 * Measures seconds from two marks, a fixed start and a last reading that moves.
 */
#include "engine/base/Timer.h"

namespace qelcore
{
CTimer::CTimer() : mStart(Clock::now()), mLast(mStart) {}

float CTimer::GetElapsedTime()
{
    // One clock reading serves both uses, so successive intervals leave no gap.
    const Clock::time_point now = Clock::now();
    const std::chrono::duration<float> d = now - mLast;
    mLast = now;
    return d.count();
}

void CTimer::Zero()
{
    mLast = Clock::now();
}

double CTimer::GetAbsoluteTime() const
{
    return std::chrono::duration<double>(Clock::now() - mStart).count();
}
} // namespace qelcore
