#pragma once
// The frame pacer: a worker thread that signals an auto-reset event at each beat, so that the main
// loop runs at a steady rate. The beats are deadlines (CFrameDeadline), not sleeps of a rounded
// period, so 60 gives 60.0 frames a second. The rate is the only value the two threads share.

#include "engine/platform/AutoResetEvent.h"

#include <atomic>
#include <memory>
#include <thread>

class CFramePacer
{
public:
    // Longest wait for a beat: a pacer that is gone must not hang the main loop.
    static constexpr int kWaitTimeoutMs = 100;

    CFramePacer() = default;
    CFramePacer(const CFramePacer&) = delete;
    CFramePacer& operator=(const CFramePacer&) = delete;
    ~CFramePacer();

    // Beats per second; starts the thread when needed. 0 stops the thread (waiting for it to end)
    // and closes the event.
    void SetRate(int fps);
    void Stop() { SetRate(0); }
    // Waits for the next beat, at most kWaitTimeoutMs; at once when the pacer is stopped.
    void Wait();

    int GetRate() const { return mRate.load(); }

private:
    void ThreadProc();

    std::atomic<int> mRate{0};
    std::unique_ptr<qelcore::platform::CAutoResetEvent> mEvent;
    std::thread mThread;
};

extern CFramePacer mFramePacer;
