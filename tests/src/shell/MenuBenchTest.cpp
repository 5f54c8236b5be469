/*
 * Drives CMenuBench frame by frame: the clock starts with the first main-menu frame, and the
 * result is printed once when the time is up. The environment variable is then tried with unusable
 * and usable values.
 */
#include "src/shell/MenuBench.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace
{
TEST(MenuBenchTest, CountsFromTheFirstMainMenuFrameAndEndsOnce)
{
    CMenuBench bench(0.05);
    ASSERT_TRUE(bench.IsOn());
    EXPECT_FALSE(bench.Frame(false)); // loading and intro frames do not start it
    EXPECT_FALSE(bench.Frame(true));  // the first main-menu frame starts the clock
    EXPECT_EQ(bench.GetFrames(), 0);
    EXPECT_FALSE(bench.Frame(true));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(bench.Frame(true));
    // The frame that starts the clock is not counted, so three menu frames report as 2.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Main menu: 2 frames"), std::string::npos);
    EXPECT_FALSE(bench.Frame(true)) << "reported once";

    // 1e309 is beyond the range of a double.
    for (const char* value : {"", "abc", "-3", "0", "1e309"})
    {
        ::setenv("MERROW_BENCH_MENU", value, 1);
        EXPECT_FALSE(CMenuBench().IsOn()) << value;
    }
    ::setenv("MERROW_BENCH_MENU", "10", 1);
    EXPECT_TRUE(CMenuBench().IsOn());
    ::unsetenv("MERROW_BENCH_MENU");
    EXPECT_FALSE(CMenuBench().IsOn());
}
} // namespace
