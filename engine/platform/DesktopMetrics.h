#pragma once
// What the game measures of the desktop: its size and DPI, the work area and taskbar, the window
// frame, and the desktop's display mode. Each query reads the display of the game's window (the
// primary display before the window exists) and starts SDL's video subsystem when needed. Without a
// usable display the answers fall back to a 1024x768 desktop at 96 DPI (logged).

namespace qelcore::platform
{
// Left, top, right, bottom in desktop pixels, the display's top-left corner at (0, 0).
struct SDesktopRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct SDesktopMetrics
{
    int width = 0;
    int height = 0;
    // Logical pixels per inch; 96 when the display does not tell or tells a non-positive value.
    int dpiX = 96;
    int dpiY = 96;
};

// The work area (desktop less panels) and the taskbar: the strip between the work area and the
// desktop on the side where they differ (the widest strip when several do), all zero when they agree.
struct STaskbarInfo
{
    SDesktopRect workArea;
    SDesktopRect taskbar;
};

// Edge, border and caption sizes in pixels at 96 DPI: the caller scales them by its DPI factor.
// Before the window has been measured: the classic 2, 1, 2, 1, 23.
struct SFrameMetrics
{
    int cxEdge = 2;
    int cxBorder = 1;
    int cyEdge = 2;
    int cyBorder = 1;
    int cyCaption = 23;
};

// The desktop's own display mode; refresh rate 60 when the display does not tell; format 22.
struct SDesktopMode
{
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    int format = 22;
};

SDesktopMetrics GetDesktopMetrics();
STaskbarInfo GetTaskbarInfo();
// A display area as SDL reports it.
struct SBounds
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
// The pure part of GetTaskbarInfo: from the display's bounds and its usable bounds.
STaskbarInfo TaskbarFromBounds(const SBounds& display, const SBounds& usable);
SFrameMetrics GetFrameMetrics();
SDesktopMode GetDesktopMode();
} // namespace qelcore::platform
