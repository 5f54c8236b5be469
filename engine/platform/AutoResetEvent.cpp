/*
 * Lets one Set release a single Wait, even when it came first; Sets not yet waited for merge into
 * one.
 */
#include "engine/platform/AutoResetEvent.h"

#include <chrono>

namespace qelcore::platform
{
void CAutoResetEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSignalled = true;
    }
    mCondition.notify_one();
}

bool CAutoResetEvent::Wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate absorbs spurious wakeups; a negative timeout only polls.
    const bool got = mCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                                         [this] { return mSignalled; });
    mSignalled = false;
    return got;
}
} // namespace qelcore::platform
