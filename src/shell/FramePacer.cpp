/*
 * Runs a worker that sleeps until the next deadline and sets an event on which Wait blocks; the
 * atomic rate doubles as the stop signal.
 */
#include "src/shell/FramePacer.h"

#include "engine/platform/Threads.h"
#include "src/shell/FrameDeadline.h"

CFramePacer mFramePacer;

CFramePacer::~CFramePacer()
{
    Stop();
}

void CFramePacer::SetRate(int fps)
{
    const int rate = fps > 0 ? fps : 0;
    mRate.store(rate);
    if (rate != 0)
    {
        // The event must exist before the thread starts, because ThreadProc uses it unchecked.
        if (!mEvent)
            mEvent = std::make_unique<qelcore::platform::CAutoResetEvent>();
        if (!mThread.joinable())
            mThread = std::thread(&CFramePacer::ThreadProc, this);
        return;
    }
    // The worker sees the zero rate after its current sleep; joining before the reset keeps it
    // from setting a destroyed event.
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
    CFrameDeadline deadline;
    for (int rate = mRate.load(); rate != 0; rate = mRate.load())
    {
        if (rate != deadline.GetRate())
            deadline.SetRate(rate);
        std::this_thread::sleep_until(deadline.Next(CFrameDeadline::Clock::now()));
        mEvent->Set();
    }
}
