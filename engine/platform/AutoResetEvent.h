#pragma once
// A signal one thread raises and another waits for, as the frame pacer uses it: Set raises the
// signal (several Sets before a Wait count as one), Wait takes it down. Thread-safe.

#include <condition_variable>
#include <mutex>

namespace qelcore::platform
{
class CAutoResetEvent
{
public:
    void Set();
    // True when the signal was raised before timeoutMs milliseconds passed (0 only looks); the
    // signal is down again afterwards either way.
    bool Wait(int timeoutMs);

private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mSignalled = false;
};
} // namespace qelcore::platform
