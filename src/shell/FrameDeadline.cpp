/*
 * Turns a rate into due times counted from an anchor, and moves the anchor when a beat was missed.
 */
#include "src/shell/FrameDeadline.h"

void CFrameDeadline::SetRate(int rate)
{
    mRate = rate > 0 ? rate : 0;
    mAnchored = false;
}

CFrameDeadline::Clock::time_point CFrameDeadline::Beat(std::int64_t n) const
{
    // Multiplying before dividing keeps the error below one nanosecond: at 60, beat 3 is exactly
    // 50000000 ns.
    return mAnchor + std::chrono::nanoseconds(n * 1000000000 / mRate);
}

CFrameDeadline::Clock::time_point CFrameDeadline::Next(Clock::time_point now)
{
    if (mRate <= 0)
        return now;
    if (!mAnchored)
    {
        mAnchored = true;
        mAnchor = now;
        mBeat = 0;
    }
    ++mBeat;
    if (Beat(mBeat) <= now)
    {
        mAnchor = now;
        mBeat = 1;
    }
    return Beat(mBeat);
}
