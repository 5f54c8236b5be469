/*
 * Measures the desktop through SDL and turns the answers into the game's own structures, with a
 * default wherever SDL gives no usable value. The size and DPI from GetDesktopMetrics also feed
 * GetDesktopMode and the scaling in GetFrameMetrics, while GetTaskbarInfo only gathers two
 * rectangles and leaves the arithmetic to TaskbarFromBounds. The last measured window frame is the
 * one thing kept between calls.
 */
#include "engine/platform/DesktopMetrics.h"

#include "engine/base/Log.h"
#include "engine/platform/SdlVideo.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace qelcore::platform
{
namespace
{
constexpr int kFallbackWidth = 1024;
constexpr int kFallbackHeight = 768;
constexpr float kBaseDpi = 96.0f;

// The last frame measured on a framed window; full-screen and borderless windows report no frame,
// and the game asks for the frame of the window it may go back to.
SFrameMetrics gMeasuredFrame;
bool gFrameMeasured = false;

SBounds DisplayBounds(int display)
{
    SDL_Rect r{};
    if (EnsureVideo() && SDL_GetDisplayBounds(display, &r) == 0 && r.w > 0 && r.h > 0)
    {
        return SBounds{r.x, r.y, r.w, r.h};
    }
    QEL_LOG_WARNING(L"Desktop bounds unknown (%S); taking %dx%d", SDL_GetError(), kFallbackWidth,
                    kFallbackHeight);
    return SBounds{0, 0, kFallbackWidth, kFallbackHeight};
}

int DpiOrDefault(float dpi)
{
    return dpi > 0.0f ? static_cast<int>(std::lround(dpi)) : 96;
}
} // namespace

SDesktopMetrics GetDesktopMetrics()
{
    SDesktopMetrics m;
    const int display = GetCurrentDisplayIndex();
    SDL_DisplayMode mode{};
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
    {
        m.width = mode.w;
        m.height = mode.h;
    }
    else
    {
        const SBounds b = DisplayBounds(display);
        m.width = b.w;
        m.height = b.h;
    }
    float diagonal = 0.0f;
    float h = 0.0f;
    float v = 0.0f;
    // Video may have failed to start above; the structure then keeps its 96 DPI.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDisplayDPI(display, &diagonal, &h, &v) == 0)
    {
        m.dpiX = DpiOrDefault(h);
        m.dpiY = DpiOrDefault(v);
    }
    return m;
}

// Works relative to the display's corner, so a second monitor gives the same numbers as the first.
// Display (1920, 0, 1920, 1080) with usable area (1920, 0, 1920, 1040) leaves 40 at the bottom and
// 0 elsewhere: the work area is (0, 0, 1920, 1040) and the taskbar (0, 1040, 1920, 1080).
STaskbarInfo TaskbarFromBounds(const SBounds& display, const SBounds& usable)
{
    STaskbarInfo info;
    const int w = display.w;
    const int h = display.h;
    const int left = usable.x - display.x;
    const int top = usable.y - display.y;
    const int right = (display.x + display.w) - (usable.x + usable.w);
    const int bottom = (display.y + display.h) - (usable.y + usable.h);
    info.workArea = SDesktopRect{left, top, w - right, h - bottom};

    // The widest strip is the taskbar; on a tie the bottom one, where taskbars usually sit.
    const struct
    {
        int thickness;
        SDesktopRect strip;
    } sides[] = {
        {bottom, {0, h - bottom, w, h}},
        {top, {0, 0, w, top}},
        {left, {0, 0, left, h}},
        {right, {w - right, 0, w, h}},
    };
    int best = 0;
    for (const auto& side : sides)
    {
        // The strict comparison lets the earlier entry win a tie, so the order of the table
        // matters; starting from 0 leaves the taskbar all zero when no side has a strip.
        if (side.thickness > best)
        {
            best = side.thickness;
            info.taskbar = side.strip;
        }
    }
    return info;
}

STaskbarInfo GetTaskbarInfo()
{
    const int display = GetCurrentDisplayIndex();
    const SBounds bounds = DisplayBounds(display);
    SDL_Rect u{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayUsableBounds(display, &u) != 0 || u.w <= 0 ||
        u.h <= 0)
    {
        // Equal rectangles yield a work area covering the whole display and no taskbar.
        return TaskbarFromBounds(bounds, bounds);
    }
    return TaskbarFromBounds(bounds, SBounds{u.x, u.y, u.w, u.h});
}

SFrameMetrics GetFrameMetrics()
{
    SDL_Window* window = GetCurrentWindow();
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    const bool framed = window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
    // A top border of 0 means no caption was reported, so it must not overwrite an earlier
    // measurement.
    if (framed && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top > 0)
    {
        // Measured pixels back to 96 DPI, as the caller scales them.
        const float scale = static_cast<float>(GetDesktopMetrics().dpiX) / kBaseDpi;
        auto unscaled = [scale](int px)
        { return static_cast<int>(std::lround(static_cast<float>(px) / scale)); };
        gMeasuredFrame.cxBorder = 1;
        gMeasuredFrame.cxEdge = std::max(0, unscaled(left) - 1);
        gMeasuredFrame.cyBorder = 1;
        gMeasuredFrame.cyEdge = std::max(0, unscaled(bottom) - 1);
        // The top border holds the caption plus an edge as thick as the bottom one, hence the
        // subtraction. At 120 DPI the scale is 1.25: top 40 and bottom 5 become 32 and 4, giving a
        // caption of 28, and cyEdge is 4 less the 1 pixel border, 3.
        gMeasuredFrame.cyCaption = std::max(0, unscaled(top) - unscaled(bottom));
        gFrameMeasured = true;
    }
    return gFrameMeasured ? gMeasuredFrame : SFrameMetrics{};
}

SDesktopMode GetDesktopMode()
{
    SDesktopMode mode;
    const SDesktopMetrics m = GetDesktopMetrics();
    mode.width = m.width;
    mode.height = m.height;
    SDL_DisplayMode d{};
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(GetCurrentDisplayIndex(), &d) == 0 &&
        d.refresh_rate > 0)
    {
        mode.refreshRate = d.refresh_rate;
    }
    return mode;
}
} // namespace qelcore::platform
