#pragma once
// A bench mode of the executable: with MERROW_BENCH_MENU set to a number of seconds, the frames
// presented in the main menu and the process's CPU time are counted over that long, from the first
// main-menu frame on; the result is printed on standard output and logged, and the game is asked to
// close. Nothing is asserted: it is a measurement to read.

#include <chrono>
#include <ctime>

class CMenuBench
{
public:
    // Reads MERROW_BENCH_MENU; empty, unset, not a number or not positive: off.
    CMenuBench();
    // seconds <= 0: off (tests).
    explicit CMenuBench(double seconds) : mSeconds(seconds > 0 ? seconds : 0) {}

    bool IsOn() const { return mSeconds > 0; }
    // After each presented frame. True once, when the measurement is over and was reported.
    bool Frame(bool inMainMenu);

    int GetFrames() const { return mFrames; }

private:
    using Clock = std::chrono::steady_clock;

    double mSeconds = 0;
    bool mStarted = false;
    bool mDone = false;
    int mFrames = 0;
    Clock::time_point mStart{};
    std::clock_t mCpuStart = 0;
};
