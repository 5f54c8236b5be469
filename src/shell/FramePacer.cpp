#include "src/shell/FramePacer.h"

#include <chrono>
#include <pthread.h>
#include <sched.h>

CFramePacer mFramePacer;

void CFramePacer::CEvent::Set()
{
    {
        std::lock_guard lock(mMutex);
        mSignalled = true;
    }
    mCond.notify_one();
}

bool CFramePacer::CEvent::Wait(int timeoutMs)
{
    std::unique_lock lock(mMutex);
    bool signalled =
        mCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return mSignalled; });
    mSignalled = false;
    return signalled;
}

CFramePacer::~CFramePacer()
{
    Stop();
}

void CFramePacer::SetRate(int fps)
{
    const int period = fps > 0 ? 1000 / fps : 0;
    mPeriod.store(period);
    if (period != 0)
    {
        if (!mEvent)
            mEvent = std::make_unique<CEvent>();
        if (!mThread.joinable())
            mThread = std::thread(&CFramePacer::ThreadProc, this);
        return;
    }
    if (mThread.joinable())
        mThread.join();
    mEvent.reset();
}

void CFramePacer::Wait()
{
    if (mEvent)
        mEvent->Wait(kWaitTimeoutMs);
}

void CFramePacer::ThreadProc()
{
    // A steady beat matters more than the rest of the process; without the right to it, the normal
    // priority serves.
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    for (int period = mPeriod.load(); period != 0; period = mPeriod.load())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(period));
        mEvent->Set();
    }
}
