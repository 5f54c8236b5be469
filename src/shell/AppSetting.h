#pragma once
// Display settings: the desktop and its work area, the windowed size that fits it, the virtual 2D
// area the interface is laid out in, the display modes, and the video keys of game.ini.

#include "engine/render/DevInitParams.h"

#include <vector>

struct SScreenRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The window frame around the client area at 96 DPI, in pixels.
struct SFrameMetrics
{
    int cxEdge = 2, cxBorder = 1, cyEdge = 2, cyBorder = 1, cyCaption = 23;
};

// One usable display size with its refresh rates, ascending.
struct SDisplayModeInfo
{
    int width = 0;
    int height = 0;
    std::vector<int> refreshRates;
};

struct SDesktopModeInfo
{
    int width = 0, height = 0, refreshRate = 0, format = 0;
};

// Current, requested and previous display parameters.
extern qelcore::SDevInitParams mDevInitParams;
extern qelcore::SDevInitParams mNewDevInitParams;
extern qelcore::SDevInitParams mSavedDevInitParams;
extern std::vector<SDisplayModeInfo> mDisplayModes;
extern SDesktopModeInfo mDesktopMode;
extern int mDesktopWidth;
extern int mDesktopHeight;
extern int mSavedDesktopWidth;
extern int mSavedDesktopHeight;
// The desktop without the taskbar.
extern SScreenRect mWorkArea;
extern SScreenRect mTaskbarRect;
extern SFrameMetrics mFrameMetrics;
extern float mDpiScaleX;
extern float mDpiScaleY;
// 0 x 0 when no window fits the work area (windowed mode impossible).
extern int mWindowedWidth;
extern int mWindowedHeight;
extern int mWindowedRefresh;
extern int mWindowedFormat;
// The design size of the graphics.
extern float mGraphicsWidth;
extern float mGraphicsHeight;
extern float mWidth2D;
extern float mHeight2D;

// True when a client area of w x h with its frame does not fit the work area; a portrait size is
// compared crosswise.
bool WindowDoesNotFit(int w, int h);
// The largest sensible window for the desktop into mWindowedWidth/Height (0 x 0 when none fits).
void ComputeWindowedSize();
// The virtual 2D area for a back buffer of width x height, from the desktop's aspect in full screen
// and the window's own aspect when windowed; never below 1024 x 768 design units.
void Compute2DArea(float& outW, float& outH, int fullScreen, int width, int height, int wide);
void SaveDesktopSize();

// The index of the first mode of that size; -1 when none.
int FindModeIndex(int width, int height);
// The mode of the desktop's size into mDesktopMode; its width, 0 when there is none (reported).
int FindDesktopMode();
// Completes params for the device: a window of the computed windowed size (full screen at the desktop
// size when no window fits), or a listed full-screen mode (the desktop's when the asked one is not
// listed). False when no mode fits.
bool InitRenderParams(qelcore::SDevInitParams& params);
// The "Video" keys of game.ini into mDevInitParams, and back.
void ReadVideoSettings();
void WriteVideoSettings();
// The scene camera: orthographic over the 2D area, looking down from above; its matrices go to the
// render system.
void SetupCamera();
// The scene light (recorded by the engine); false without a light.
bool SetupLight();
// The game cursor from "Data\Cursors\Cursors.xml", centred on the 2D area, drawn, in system-cursor
// mode, with the OS pointer shown; false without a cursor or when its file does not load (logged).
bool InitMouseCursor();
// Desktop size, DPI, work area, taskbar and window frame; rotated swaps the stored size (the desktop
// turned by 90 degrees).
void UpdateDesktopMetrics(int rotated);
// The display modes the render system offers into mDisplayModes; false when there is none.
bool FindGlobalMode();
// The virtual 2D area for params (the wide factors first, in full screen). Windowed, it is the area
// a screen of the window's shape has at the desktop's size (when the desktop is known), so the
// window shows that full-screen picture scaled to its size.
void Compute2DSize(float& outW, float& outH, const qelcore::SDevInitParams& params);
// No display mode is ever changed, so there is nothing to restore and nothing is persisted.
void RestoreDesktopMode();
// Every shared display value and engine pointer back to zero (first thing at start-up).
void ResetGlobals();
