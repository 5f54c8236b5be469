/*
 * Sleeps for known times and checks the timer mostly against lower bounds slightly under the
 * sleep; Zero restarts the elapsed time but leaves the absolute time running.
 */
#include "engine/base/Timer.h"

#include <gtest/gtest.h>
#include <thread>

TEST(CTimer, MeasuresSincePreviousCallOrZeroAndAbsoluteSinceConstruction)
{
    qelcore::CTimer t;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const float first = t.GetElapsedTime();
    EXPECT_GE(first, 0.025f);
    EXPECT_LT(t.GetElapsedTime(), first); // restarted by the previous call

    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    t.Zero();
    EXPECT_LT(t.GetElapsedTime(), 0.025f);
    EXPECT_GE(t.GetAbsoluteTime(), 0.055);
}
