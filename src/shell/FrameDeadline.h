#pragma once
// The beat times of the frame pacer: beat n is due at anchor + n / rate seconds, counted in whole
// nanoseconds from the anchor so that the beat neither drifts nor rounds to whole milliseconds (60
// gives 60.0 beats a second). A beat found already past when it is asked for (the process stalled
// for longer than a period) re-anchors at that moment instead of firing a burst to catch up.

#include <chrono>
#include <cstdint>

class CFrameDeadline
{
public:
    using Clock = std::chrono::steady_clock;

    // Beats per second; 0 or less gives no beat. A new rate re-anchors at the next call of Next.
    void SetRate(int rate);
    int GetRate() const { return mRate; }

    // The time the next beat is due, asked at now; the first call anchors at now.
    Clock::time_point Next(Clock::time_point now);

private:
    Clock::time_point Beat(std::int64_t n) const;

    int mRate = 0;
    bool mAnchored = false;
    Clock::time_point mAnchor{};
    std::int64_t mBeat = 0;
};
