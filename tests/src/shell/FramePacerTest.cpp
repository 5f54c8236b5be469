#include "src/shell/FramePacer.h"

#include "src/shell/FrameDeadline.h"

#include <chrono>
#include <gtest/gtest.h>

namespace
{
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

TEST(FramePacerTest, BeatsAtThePeriodAndNeverHangs)
{
    CFramePacer pacer;
    pacer.SetRate(60);
    EXPECT_EQ(pacer.GetRate(), 60);
    pacer.Wait();
    auto start = Clock::now();
    for (int i = 0; i < 10; ++i)
        pacer.Wait();
    double ms = MsSince(start);
    EXPECT_GT(ms, 10 * 1000.0 / 60 * 0.8);
    EXPECT_LT(ms, 10 * 1000.0 / 60 * 3.0);

    // A slow pacer: the wait gives up after its time-out.
    pacer.SetRate(4); // a 250 ms period
    pacer.Wait();
    start = Clock::now();
    pacer.Wait();
    EXPECT_LT(MsSince(start), CFramePacer::kWaitTimeoutMs * 3.0);

    // Stopped: no event, no wait.
    pacer.Stop();
    EXPECT_EQ(pacer.GetRate(), 0);
    start = Clock::now();
    pacer.Wait();
    EXPECT_LT(MsSince(start), 20.0);
}

// The beats on a clock the test moves by hand.
TEST(FrameDeadlineTest, BeatsAreDeadlinesAtTheExactRateAndAStallReAnchors)
{
    using namespace std::chrono;
    const CFrameDeadline::Clock::time_point t0{seconds(100)};
    auto at = [&](CFrameDeadline::Clock::time_point t) { return duration_cast<nanoseconds>(t - t0).count(); };

    CFrameDeadline d;
    d.SetRate(60);
    // Woken a little late each time: the deadlines stay on the 1/60 s grid, not now + period.
    CFrameDeadline::Clock::time_point now = t0;
    std::int64_t last = 0;
    for (int n = 1; n <= 60; ++n)
    {
        last = at(d.Next(now));
        EXPECT_EQ(last, std::int64_t(n) * 1000000000 / 60) << "beat " << n;
        now = t0 + nanoseconds(last) + microseconds(300);
    }
    EXPECT_EQ(last, 1000000000) << "60 beats take exactly one second";

    // Late by less than a period: the next beat is still the grid's (it comes sooner).
    now = t0 + nanoseconds(last) + milliseconds(10);
    EXPECT_EQ(at(d.Next(now)), 1000000000 + 1000000000 / 60);

    // A stall of several periods: no burst of past beats, a new grid from the moment it ended.
    now = t0 + seconds(3);
    EXPECT_EQ(at(d.Next(now)), 3000000000 + 1000000000 / 60);
    EXPECT_EQ(at(d.Next(now + milliseconds(17))), 3000000000 + 2 * 1000000000 / 60);

    // A new rate starts its own grid; no rate, no wait.
    d.SetRate(30);
    EXPECT_EQ(at(d.Next(t0)), 1000000000 / 30);
    d.SetRate(0);
    EXPECT_EQ(at(d.Next(t0 + seconds(1))), 1000000000);
}
} // namespace
