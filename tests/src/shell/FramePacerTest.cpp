#include "src/shell/FramePacer.h"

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
    EXPECT_EQ(pacer.GetPeriod(), 16);
    pacer.Wait();
    auto start = Clock::now();
    for (int i = 0; i < 10; ++i)
        pacer.Wait();
    double ms = MsSince(start);
    EXPECT_GT(ms, 10 * 16 * 0.8);
    EXPECT_LT(ms, 10 * 16 * 3.0);

    // A slow pacer: the wait gives up after its time-out.
    pacer.SetRate(4); // a 250 ms period
    pacer.Wait();
    start = Clock::now();
    pacer.Wait();
    EXPECT_LT(MsSince(start), CFramePacer::kWaitTimeoutMs * 3.0);

    // Stopped: no event, no wait.
    pacer.Stop();
    EXPECT_EQ(pacer.GetPeriod(), 0);
    start = Clock::now();
    pacer.Wait();
    EXPECT_LT(MsSince(start), 20.0);
}
} // namespace
