#include "src/shell/FramePacer.h"

#include "engine/platform/Threads.h"

CFramePacer mFramePacer;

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
            mEvent = std::make_unique<qelcore::platform::CAutoResetEvent>();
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
    qelcore::platform::RaiseThreadPriority();
    for (int period = mPeriod.load(); period != 0; period = mPeriod.load())
    {
        qelcore::platform::SleepMs(period);
        mEvent->Set();
    }
}
