#include "src/shell/AppSetting.h"

#include <gtest/gtest.h>

namespace
{
// A desktop at 96 DPI with the usual frame and a taskbar of taskbarHeight pixels at the bottom.
void SetDesktop(int w, int h, int taskbarHeight)
{
    mDesktopWidth = w;
    mDesktopHeight = h;
    mWorkArea = {0, 0, w, h - taskbarHeight};
    mFrameMetrics = SFrameMetrics{};
    mDpiScaleX = mDpiScaleY = 1.0f;
}

struct SWindowedCase
{
    int desktopW, desktopH, taskbar;
    int expectW, expectH;
};

TEST(AppSettingTest, WindowedSizeFitsTheWorkArea)
{
    const SWindowedCase cases[] = {
        {1920, 1080, 40, 1280, 960}, // 1280 x 960 with its frame fits: taken whatever the shape
        {2560, 1080, 40, 1280, 960}, {1366, 768, 40, 1067, 600}, // step 7
        {1024, 768, 40, 800, 600},                               // step 7 on a 4:3 desktop
        {1280, 800, 40, 960, 600},   // neither 80 % nor 768 lines fit: 600 lines in the desktop's shape
        {1280, 1024, 40, 1024, 819}, // 80 % of the desktop
        {800, 600, 40, 0, 0},        // not even 800 x 600 fits: windowed mode impossible
    };
    for (const SWindowedCase& c : cases)
    {
        SetDesktop(c.desktopW, c.desktopH, c.taskbar);
        ComputeWindowedSize();
        EXPECT_EQ(mWindowedWidth, c.expectW) << c.desktopW << "x" << c.desktopH;
        EXPECT_EQ(mWindowedHeight, c.expectH) << c.desktopW << "x" << c.desktopH;
        EXPECT_EQ(mWindowedRefresh, 60);
        EXPECT_EQ(mWindowedFormat, 22);
    }
}

TEST(AppSettingTest, WindowFitComparesPortraitSizesCrosswise)
{
    SetDesktop(1366, 768, 40); // work area 1366 x 728, frame 6 x 29
    EXPECT_FALSE(WindowDoesNotFit(1067, 600));
    EXPECT_TRUE(WindowDoesNotFit(1067, 700));
    EXPECT_FALSE(WindowDoesNotFit(600, 1067)); // 1067 + 6 against the width, 600 + 29 against the height
    mDpiScaleY = 2.0f;                         // the frame grows with the DPI: 58 pixels high
    EXPECT_TRUE(WindowDoesNotFit(1067, 680));
}

struct SAreaCase
{
    int desktopW, desktopH;
    int fullScreen, width, height, wide;
    float expectW, expectH;
};

TEST(AppSettingTest, TwoDAreaKeepsTheDesignAreaVisible)
{
    const SAreaCase cases[] = {
        // windowed: the window's own shape
        {1366, 768, 0, 800, 600, 0, 1024, 768},
        {1366, 768, 0, 1067, 600, 0, 1280, 768},
        {1920, 1080, 0, 1280, 960, 0, 1280, 960},
        {1920, 1080, 0, 900, 700, 0, 1024, 796},
        // full screen: the desktop's shape
        {1024, 768, 1, 1024, 768, 0, 1024, 768},
        {1366, 768, 1, 1366, 768, 0, 1366, 768},
        {1920, 1080, 1, 1920, 1080, 0, 1365, 768},
        {1920, 1080, 1, 1920, 1080, 1, 1280, 768},
        {1920, 1200, 1, 1920, 1200, 0, 1280, 800},
        {1280, 1024, 1, 1280, 1024, 0, 1280, 1024},
        {1600, 1200, 1, 1600, 1200, 0, 1280, 960},
        {1440, 900, 1, 1440, 900, 0, 1440, 900},
        {1440, 900, 1, 1440, 900, 1, 1280, 900},
    };
    for (const SAreaCase& c : cases)
    {
        SetDesktop(c.desktopW, c.desktopH, 0);
        float w = 0, h = 0;
        Compute2DArea(w, h, c.fullScreen, c.width, c.height, c.wide);
        EXPECT_EQ(w, c.expectW) << c.width << "x" << c.height << " fs " << c.fullScreen << " wide " << c.wide;
        EXPECT_EQ(h, c.expectH) << c.width << "x" << c.height << " fs " << c.fullScreen << " wide " << c.wide;
    }
}

// A window shows the picture a screen of its shape shows at the desktop's size, scaled to the window.
TEST(AppSettingTest, AWindowsTwoDAreaIsTheFullScreenPictureOfItsShape)
{
    const SAreaCase cases[] = {
        {1280, 1024, 0, 1024, 819, 0, 1280, 1024}, // was 1024 x 819: the middle, edges cut off
        {1920, 1080, 0, 1536, 864, 0, 1365, 768},  // was 1536 x 864
        {1920, 1080, 0, 1280, 960, 0, 1280, 960},  // a 4:3 window keeps its 4:3 picture
        {1366, 768, 0, 800, 600, 0, 1024, 768},    {1024, 768, 0, 819, 614, 0, 1024, 768},
        {1920, 1080, 0, 1536, 864, 1, 1280, 768},
    };
    for (const SAreaCase& c : cases)
    {
        SetDesktop(c.desktopW, c.desktopH, 0);
        float w = 0, h = 0;
        qelcore::SDevInitParams params;
        params.width = c.width;
        params.height = c.height;
        params.wide = c.wide;
        Compute2DSize(w, h, params);
        EXPECT_EQ(w, c.expectW) << c.desktopW << "x" << c.desktopH << " window " << c.width << "x"
                                << c.height;
        EXPECT_EQ(h, c.expectH) << c.desktopW << "x" << c.desktopH << " window " << c.width << "x"
                                << c.height;
    }
}
} // namespace
