/*
 * Checks how raw display modes become the list of offered sizes, how a display's usable bounds
 * split into work area and taskbar, and what the desktop queries answer. The first two tests feed
 * literal tables to the conversion functions and need no display. The last one asks the running
 * desktop, so it is tied to SDL's offscreen driver.
 */
#include "engine/platform/DesktopMetrics.h"
#include "engine/platform/DisplayModes.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace qelcore;
using namespace qelcore::platform;

TEST(DisplayModes, OneEntryPerUsableSizeInOrder)
{
    // Out of order and with 1920x1080 at 60 twice, so sorting and merging both show. The 800x600
    // entry has rate 0 and is expected back as 60.
    const std::vector<SRawMode> raw = {
        {1920, 1080, 60, 24}, {1280, 1024, 75, 32}, {1920, 1080, 144, 24}, {1280, 1024, 60, 32},
        {1920, 1080, 60, 24}, {640, 480, 60, 32},   {1600, 1200, 60, 16},  {1024, 600, 60, 32},
        {800, 600, 0, 32},    {1280, 720, 60, 32},
    };
    SFindModeParams params;
    params.PushFormat(22);
    // The desktop mode comes in as the third argument: 1366x768 is missing from raw, yet it must
    // appear, its rate 0 again read as 60.
    const DisplayModeList list = BuildModeList(raw, params, SRawMode{1366, 768, 0, 24});
    const struct
    {
        int w, h;
        std::vector<int> hz;
    } expected[] = {
        {800, 600, {60}},       {1024, 600, {60}}, {1280, 720, {60}},
        {1280, 1024, {60, 75}}, {1366, 768, {60}}, {1920, 1080, {60, 144}},
    };
    // Stops the test on a mismatch, because the loop uses the list's index on expected.
    ASSERT_EQ(list.size(), std::size(expected)) << "640x480 is too small, 16 bits too few";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ(list[i].width, expected[i].w) << i;
        EXPECT_EQ(list[i].height, expected[i].h) << i;
        EXPECT_EQ(list[i].refreshRates, expected[i].hz) << i;
    }
    DisplayModeList copy = list;
    ReleaseMode(copy);
    EXPECT_TRUE(copy.empty());
}

TEST(DesktopMetrics, TaskbarIsTheStripBesideTheWorkArea)
{
    const SBounds screen{0, 0, 1366, 768};
    const struct
    {
        const char* name;
        // Position and size, unlike the edges below: usable {60, 0, 1306, 768} has its right edge
        // at 60 + 1306 = 1366.
        SBounds display, usable;
        // Relative to the display's own corner, so the second display's 1366 becomes 0. With two
        // strips the wider one is the taskbar: 70 at the left beats 27 at the top, while the work
        // area loses both.
        SDesktopRect work, taskbar;
    } cases[] = {
        {"bottom", screen, {0, 0, 1366, 728}, {0, 0, 1366, 728}, {0, 728, 1366, 768}},
        {"top", screen, {0, 32, 1366, 736}, {0, 32, 1366, 768}, {0, 0, 1366, 32}},
        {"left", screen, {60, 0, 1306, 768}, {60, 0, 1366, 768}, {0, 0, 60, 768}},
        {"right", screen, {0, 0, 1300, 768}, {0, 0, 1300, 768}, {1300, 0, 1366, 768}},
        {"top bar and wider left dock", screen, {70, 27, 1296, 741}, {70, 27, 1366, 768}, {0, 0, 70, 768}},
        {"none", screen, screen, {0, 0, 1366, 768}, {0, 0, 0, 0}},
        {"second display",
         {1366, 0, 1920, 1080},
         {1366, 0, 1920, 1040},
         {0, 0, 1920, 1040},
         {0, 1040, 1920, 1080}},
    };
    for (const auto& c : cases)
    {
        const STaskbarInfo info = TaskbarFromBounds(c.display, c.usable);
        const SDesktopRect* got[] = {&info.workArea, &info.taskbar};
        const SDesktopRect* want[] = {&c.work, &c.taskbar};
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ(got[k]->left, want[k]->left) << c.name << k;
            EXPECT_EQ(got[k]->top, want[k]->top) << c.name << k;
            EXPECT_EQ(got[k]->right, want[k]->right) << c.name << k;
            EXPECT_EQ(got[k]->bottom, want[k]->bottom) << c.name << k;
        }
    }
}

TEST(DesktopMetrics, OffscreenDesktopBeforeAnyWindow)
{
    // SDL's offscreen display: one 1024x768 desktop that tells neither DPI nor refresh rate.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || std::string(driver) != "offscreen")
    {
        GTEST_SKIP() << "needs SDL's offscreen driver";
    }
    const SDesktopMetrics m = GetDesktopMetrics();
    EXPECT_EQ(m.width, 1024);
    EXPECT_EQ(m.height, 768);
    EXPECT_EQ(m.dpiX, 96);
    EXPECT_EQ(m.dpiY, 96);
    const SDesktopMode mode = GetDesktopMode();
    EXPECT_EQ(mode.width, 1024);
    EXPECT_EQ(mode.refreshRate, 60);
    EXPECT_EQ(mode.format, 22);
    const SFrameMetrics f = GetFrameMetrics();
    // Pins the sum alone, not how it is shared among the four.
    EXPECT_EQ(f.cxEdge + f.cxBorder + f.cyEdge + f.cyBorder, 6);
    EXPECT_EQ(f.cyCaption, 23);
    EXPECT_EQ(GetTaskbarInfo().taskbar.right, 0);

    const DisplayModeList modes = FindMode(SFindModeParams{});
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().width, 1024) << "the desktop size is always offered";
    EXPECT_EQ(modes.back().refreshRates, std::vector<int>{60});
}
