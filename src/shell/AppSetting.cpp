/*
 * Measures the desktop, chooses a window size or video mode, works out the size of the 2D area,
 * and sets up the camera, light and cursor. The functions pass their results on through the
 * globals below, so the order of calls matters. UpdateDesktopMetrics supplies the sizes, scale and
 * work area that the window and 2D calculations and the default settings use. FindGlobalMode reads
 * the full-screen flag from mDevInitParams and fills the mode list that FindDesktopMode and
 * InitRenderParams search. InitRenderParams also needs the results of ComputeWindowedSize and
 * FindDesktopMode when a window is wanted.
 */
#include "src/shell/AppSetting.h"

#include "engine/objects/Camera.h"
#include "engine/objects/GameLight.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/DesktopMetrics.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"
#include "src/shell/IniFile.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

qelcore::SDevInitParams mDevInitParams;
qelcore::SDevInitParams mNewDevInitParams;
qelcore::SDevInitParams mSavedDevInitParams;
std::vector<SDisplayModeInfo> mDisplayModes;
SDesktopModeInfo mDesktopMode;
int mDesktopWidth = 0;
int mDesktopHeight = 0;
int mSavedDesktopWidth = 0;
int mSavedDesktopHeight = 0;
SScreenRect mWorkArea;
SScreenRect mTaskbarRect;
SFrameMetrics mFrameMetrics;
// Desktop scale relative to 96 dots per inch, so 144 gives 1.5. It enlarges the window frame in
// WindowDoesNotFit.
float mDpiScaleX = 1.0f;
float mDpiScaleY = 1.0f;
// Zero means that no window fits the work area, and InitRenderParams then switches to full screen.
int mWindowedWidth = 0;
int mWindowedHeight = 0;
int mWindowedRefresh = 60;
int mWindowedFormat = 22;
// The design bounds, used as upper limits for window sizes. They must stay at least 1024 and 768,
// because std::clamp needs a lower bound that is not above the upper one.
float mGraphicsWidth = 1280.0f;
float mGraphicsHeight = 960.0f;
float mWidth2D = 0.0f;
float mHeight2D = 0.0f;

namespace
{
int Round(float x)
{
    return static_cast<int>(RoundFloat(x));
}

// Shape without orientation: 1280 x 1024 and 1024 x 1280 both give 1.25. A zero or negative side
// gives 1, which keeps the divisions by this ratio defined.
float LongOverShort(float a, float b)
{
    float lo = std::min(a, b);
    return lo > 0.0f ? std::max(a, b) / lo : 1.0f;
}

bool Fits(int w, int h)
{
    return !WindowDoesNotFit(w, h);
}
} // namespace

bool WindowDoesNotFit(int w, int h)
{
    const SFrameMetrics& m = mFrameMetrics;
    // Edge and border count on both sides, the caption once. With an edge of 2, a border of 1, a
    // caption of 20 and a scale of 1.5, the frame adds 9 to the width and 39 to the height.
    float frameW = 2.0f * (m.cxEdge + m.cxBorder) * mDpiScaleX;
    float frameH = (2.0f * (m.cyEdge + m.cyBorder) + m.cyCaption) * mDpiScaleY;
    float areaW = static_cast<float>(mWorkArea.Width());
    float areaH = static_cast<float>(mWorkArea.Height());
    // Wide sizes are compared directly. Square or tall ones are compared with the sides swapped,
    // so 768 x 1024 is tested like 1024 x 768. An outer size equal to the work area still fits.
    if (w > h)
        return w + frameW > areaW || h + frameH > areaH;
    return h + frameW > areaW || w + frameH > areaH;
}

// Tries sizes from the most to the least wanted and keeps the first that fits with its frame: the
// design size, four fifths of the desktop, that size raised to the minimum, a fixed list, and last
// 800 x 600. Needs the desktop size, work area, frame metrics and scale to be current.
void ComputeWindowedSize()
{
    mWindowedRefresh = 60;
    mWindowedFormat = 22;
    // Cleared first so that running out of sizes leaves the zero that stands for "no window".
    mWindowedWidth = 0;
    mWindowedHeight = 0;

    const int gw = static_cast<int>(mGraphicsWidth);
    const int gh = static_cast<int>(mGraphicsHeight);
    if (Fits(gw, gh))
    {
        mWindowedWidth = gw;
        mWindowedHeight = gh;
        return;
    }

    const float r = LongOverShort(static_cast<float>(mDesktopWidth), static_cast<float>(mDesktopHeight));
    auto found = [](int w, int h)
    {
        // Keep the result's own shape within the design bounds.
        float k = LongOverShort(static_cast<float>(w), static_cast<float>(h));
        // For a wide size the recomputed side equals the old one apart from rounding, so what
        // counts is the cap: 1067 x 600 comes back as it is.
        if (w < 1024)
            h = std::min(960, Round(w / k));
        else if (h < 768)
            w = std::min(1280, Round(h * k));
        mWindowedWidth = w;
        mWindowedHeight = h;
    };

    int w = Round(0.8f * mDesktopWidth);
    int h = Round(0.8f * mDesktopHeight);
    // Too wide: the width is capped at the design width and the height follows from the desktop's
    // shape. If that height is too large in turn, it is capped and the width recomputed.
    if (w > gw)
    {
        w = gw;
        h = Round(w / r);
        if (h > gh)
        {
            h = gh;
            w = Round(h * r);
        }
    }
    // Taken unchanged only between 1024 x 768 and the design size. A 1280 x 1024 desktop gives
    // 1024 x 819 here.
    if (w >= 1024 && h >= 768 && w <= gw && h <= gh && Fits(w, h))
        return found(w, h);
    // Raises short sides to the minimum at the cost of the desktop's shape: a 1600 x 900 desktop
    // gives 1280 x 720 above, which becomes 1280 x 768.
    w = std::min(std::max(w, 1024), gw);
    h = std::clamp(h, 768, gh);
    if (Fits(w, h))
        return found(w, h);

    struct SCandidate
    {
        int w, h;
    };
    // Order matters, as the first fit wins: sizes at least 768 high come before the lower ones. On
    // a 1366 x 768 desktop with a work area 728 high the first three are too tall, and the fourth,
    // 1067 x 600, is used if its frame fits as well.
    const SCandidate candidates[] = {
        {std::clamp(Round(r * 768), 1024, gw), 768},
        {1024, std::clamp(Round(1024 / r), 768, gh)},
        {1024, 768},
        {std::clamp(Round(r * 600), 800, gw), 600},
        {800, std::clamp(Round(800 / r), 600, gh)},
    };
    for (const SCandidate& c : candidates)
    {
        if (Fits(c.w, c.h))
            return found(c.w, c.h);
    }
    // Last resort for shapes where the list above asks for more than 600 in height or more than
    // 800 in width.
    if (Fits(800, 600))
    {
        mWindowedWidth = 800;
        mWindowedHeight = 600;
    }
}

namespace
{
// The full-screen 2D area: the design bounds fitted to a screen of aspect a (long over short side)
// whose mode measures c x d (long, short), never below 1024 x 768.
void FitToScreen(float& W, float& H, float a, float c, float d, int wide)
{
    const float gw = mGraphicsWidth;
    const float gh = mGraphicsHeight;
    // u is the shape of the mode and a that of the screen. They differ when a mode is stretched
    // over a screen of another shape, and the last two branches use the comparison to choose which
    // side to keep.
    const float u = d > 0.0f ? c / d : 1.0f;
    W = c;
    H = d;
    auto byWidth = [&](float w)
    {
        // Keeps the width and derives the height from the aspect, unless that falls below 768. For
        // a = 16:9 and w = 1280 the height would be 720, so the area becomes 1365 x 768, wider
        // than the width asked for.
        W = w;
        H = static_cast<float>(Round(w / a));
        if (H < 768)
        {
            W = static_cast<float>(Round(a * 768));
            H = 768;
        }
    };
    auto byHeight = [&](float h)
    {
        // The mirror case: the height is kept until the width would drop below 1024, and then the
        // width is set to 1024 and the height grows.
        W = static_cast<float>(Round(a * h));
        H = h;
        if (W < 1024)
        {
            W = 1024;
            H = static_cast<float>(Round(1024 / a));
        }
    };
    if (c > gw && d > gh)
    {
        // Both sides exceed the design bounds, so the side that reaches its bound first is fixed.
        // At 16:9 a width of 1280 needs 720, within 960, so the width leads; at 5:4 it needs 1024,
        // so the height leads and gives 1200 x 960.
        if (Round(gw / a) <= gh)
            byWidth(gw);
        else
            byHeight(gh);
    }
    else if (c < 1025 || d < 769)
    {
        // Small modes start from the minimum area and grow along one side. For 1366 x 768, D is
        // 576, so the height is set to 768 and the width becomes 1366; at 5:4, D is 819 and the
        // area is 1024 x 819.
        int D = Round(1024 / a);
        if (D <= 768)
        {
            W = static_cast<float>(Round(a * 768));
            H = 768;
        }
        else
        {
            W = 1024;
            H = static_cast<float>(D);
        }
    }
    else if (a > u)
        byWidth(c);
    else
        byHeight(d);
    // Trims one side to the design bound and leaves the other, so the shape changes: 1365 x 768
    // becomes 1280 x 768.
    if (wide)
    {
        if (W > gw)
            W = gw;
        else if (H > gh)
            H = gh;
    }
}
} // namespace

void Compute2DArea(float& outW, float& outH, int fullScreen, int width, int height, int wide)
{
    const float gw = mGraphicsWidth;
    const float gh = mGraphicsHeight;
    // Sorted into long and short side, so a rotated mode gives the same area as an upright one.
    const float c = static_cast<float>(std::max(width, height));
    const float d = static_cast<float>(std::min(width, height));
    const float u = d > 0.0f ? c / d : 1.0f;
    float W = c, H = d;
    if (fullScreen)
        FitToScreen(W, H,
                    LongOverShort(static_cast<float>(mDesktopWidth), static_cast<float>(mDesktopHeight)), c,
                    d, wide);
    else if (c == 800 && d == 600)
    {
        // The same 4:3 shape at the minimum area, so the picture is simply scaled down into the
        // window.
        W = 1024;
        H = 768;
    }
    else if (W < 1024)
    {
        // Too narrow: the width is raised and the height follows the mode's shape. A 960 x 600
        // size would get 640, below the minimum, so it is computed from the height instead and
        // gives 1229 x 768.
        W = 1024;
        H = static_cast<float>(Round(1024 / u));
        if (H < 768)
        {
            W = static_cast<float>(Round(u * 768));
            H = 768;
        }
        else
            H = std::min(H, gh);
    }
    else if (H < 768)
    {
        // Wide enough but too low, as with 1067 x 600: a height of 768 asks for a width of 1366,
        // which the cap brings down to 1280.
        W = static_cast<float>(Round(u * 768));
        H = 768;
        if (W < 1024)
        {
            W = 1024;
            H = static_cast<float>(Round(1024 / u));
        }
        else
            W = std::min(W, gw);
    }
    outW = W;
    outH = H;
}

void SaveDesktopSize()
{
    mSavedDesktopWidth = mDesktopWidth;
    mSavedDesktopHeight = mDesktopHeight;
}

// Returns the first exact match as a position in mDisplayModes, or -1. The index holds only until
// FindGlobalMode refills the list.
int FindModeIndex(int width, int height)
{
    for (std::size_t i = 0; i < mDisplayModes.size(); ++i)
    {
        if (mDisplayModes[i].width == width && mDisplayModes[i].height == height)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns the width found, so 0 tells the caller that the desktop's size is not among the modes.
// FindGlobalMode must have filled the list before.
int FindDesktopMode()
{
    mDesktopMode = {};
    for (const SDisplayModeInfo& mode : mDisplayModes)
    {
        // A mode without refresh rates is passed over, since back() on an empty list is undefined.
        if (mode.width == mDesktopWidth && mode.height == mDesktopHeight && !mode.refreshRates.empty())
            mDesktopMode = {mode.width, mode.height, mode.refreshRates.back(), 22};
    }
    if (mDesktopMode.width == 0)
        GAME_LOG_ERROR(L"No find node desktop.");
    return mDesktopMode.width;
}

// Turns the wanted settings into ones the device can be given, changing params in place. When it
// returns false, params may already have been switched to full screen.
bool InitRenderParams(qelcore::SDevInitParams& params)
{
    if (!params.fullScreen)
    {
        if (mWindowedWidth != 0)
        {
            params.width = mWindowedWidth;
            params.height = mWindowedHeight;
            params.format = mWindowedFormat;
            // A window runs at the desktop's rate, which is 0 unless FindDesktopMode has found the
            // mode.
            params.refreshRate = mDesktopMode.refreshRate;
            return true;
        }
        // No window fits: full screen at the desktop's size.
        params.fullScreen = 1;
        params.width = mDesktopWidth;
        params.height = mDesktopHeight;
    }
    int index = FindModeIndex(params.width, params.height);
    // A size from the settings that this display does not offer is replaced by the desktop's own.
    if (index < 0)
        index = FindModeIndex(mDesktopWidth, mDesktopHeight);
    if (index < 0)
    {
        GAME_LOG_ERROR(L"Init Render Params. No find video mode.");
        return false;
    }
    const SDisplayModeInfo& mode = mDisplayModes[index];
    params.width = mode.width;
    params.height = mode.height;
    params.refreshRate = mode.refreshRates.empty() ? 60 : mode.refreshRates.back();
    return true;
}

// The desktop size serves as the default width and height, so UpdateDesktopMetrics has to come
// first. The refresh rate is not read back; InitRenderParams chooses it.
void ReadVideoSettings()
{
    CIniFile ini;
    mDevInitParams = {};
    mDevInitParams.fullScreen = ini.GetInt(L"Video", L"FullScreen", 1);
    mDevInitParams.width = ini.GetInt(L"Video", L"Width", mDesktopWidth);
    mDevInitParams.height = ini.GetInt(L"Video", L"Height", mDesktopHeight);
    mDevInitParams.antialiasing = ini.GetInt(L"Video", L"Antialising", 0);
    mDevInitParams.wide = ini.GetInt(L"Video", L"Wide", 0);
    mDevInitParams.first = 1;
    mDevInitParams.format = 22;
    mDevInitParams.last = 0;
}

void WriteVideoSettings()
{
    CIniFile ini;
    // The key must be spelled exactly as in ReadVideoSettings, or the saved value is no longer
    // found.
    ini.SetInt(L"Video", L"Antialising", mDevInitParams.antialiasing);
    ini.SetInt(L"Video", L"FullScreen", mDevInitParams.fullScreen);
    ini.SetInt(L"Video", L"Width", mDevInitParams.width);
    ini.SetInt(L"Video", L"Height", mDevInitParams.height);
    ini.SetInt(L"Video", L"RefreshRate", mDevInitParams.refreshRate);
    ini.SetInt(L"Video", L"Wide", mDevInitParams.wide);
}

// The camera hangs at height 1010 and looks straight down, so the plane at height 0 lies 1010
// away, inside the far limit of 1110. Without a renderer the camera still gets its position and
// limits, but no field of view or wide factors.
void SetupCamera()
{
    if (!mCamera)
        return;
    mCamera->SetProjectionType(0);
    if (mRenderSys)
    {
        mCamera->SetFovX(mRenderSys->GetFovX());
        mCamera->SetFovY(mRenderSys->GetFovY());
        mCamera->SetWideKoef(mRenderSys->GetWideKoefX(), mRenderSys->GetWideKoefY());
    }
    mCamera->SetFar(1110.0f);
    mCamera->SetNear(0.1f);
    mCamera->SetPosition({0.0f, 1010.0f, 0.0f});
    mCamera->SetDirection({0.0f, -1.0f, 0.0f});
    // Up has to be a horizontal axis here: the view runs along Y, and an up vector parallel to it
    // would define no orientation.
    mCamera->SetUp({0.0f, 0.0f, 1.0f});
    mCamera->Update(0.0f, 0);
    if (mRenderSys)
    {
        // The matrices are handed over only after Update, once all the values they depend on have
        // been set.
        mRenderSys->SetTransform(2, mCamera->GetViewMatrix());
        mRenderSys->SetTransform(3, mCamera->GetProjectionMatrix(1));
    }
}

bool SetupLight()
{
    if (!mGameLight)
        return false;
    mGameLight->Init(L"Light");
    mGameLight->SetType(3);
    mGameLight->SetDiffuse({1.0f, 1.0f, 1.0f, 1.0f});
    mGameLight->SetAmbient({0.0f, 0.0f, 0.0f, 1.0f});
    mGameLight->SetSpecular({1.0f, 1.0f, 1.0f, 1.0f});
    mGameLight->SetDirection({0.0f, -1.0f, 0.0f});
    mGameLight->SetRange(1000.0f);
    // Constant attenuation of 1 with no linear or quadratic part, so distance does not weaken the
    // light.
    mGameLight->SetAttenuation(1.0f, 0.0f, 0.0f);
    mGameLight->Enable(1);
    if (mRenderSys)
        mRenderSys->SetRenderState(139, 0xFEFEFEFEu);
    return true;
}

bool InitMouseCursor()
{
    if (!mMouseCursor)
        return false;
    if (mMouseCursor->Load(L"Data\\Cursors\\Cursors.xml") < 0)
    {
        GAME_LOG_ERROR(L"Load info for mouse cursor.");
        return false;
    }
    // Starts in the middle of the 2D area, so mWidth2D and mHeight2D must have been computed;
    // while they are 0 the cursor starts at the origin.
    mMouseCursor->SetPosition2D({mWidth2D / 2.0f, mHeight2D / 2.0f}, 1);
    mMouseCursor->SetVisible(1);
    mMouseCursor->SetWindowsCursor(1);
    if (mInputSys)
    {
        mInputSys->Update();
        mInputSys->SetVisibleSystemCursor(1);
        mInputSys->UpdateVisibleSysCursor(1);
    }
    return true;
}

void UpdateDesktopMetrics(int rotated)
{
    // The platform reads the desktop as it is now, a rotation included, and the work area and taskbar
    // with it; the rotated case needs no reconstruction from the previous taskbar.
    (void)rotated;
    const qelcore::platform::SDesktopMetrics metrics = qelcore::platform::GetDesktopMetrics();
    mDesktopWidth = metrics.width;
    mDesktopHeight = metrics.height;
    // An unreported resolution counts as unscaled, so the frame size in WindowDoesNotFit never
    // becomes zero through the scale.
    mDpiScaleX = metrics.dpiX > 0 ? metrics.dpiX / 96.0f : 1.0f;
    mDpiScaleY = metrics.dpiY > 0 ? metrics.dpiY / 96.0f : 1.0f;
    const qelcore::platform::STaskbarInfo taskbar = qelcore::platform::GetTaskbarInfo();
    mTaskbarRect = {taskbar.taskbar.left, taskbar.taskbar.top, taskbar.taskbar.right, taskbar.taskbar.bottom};
    mWorkArea = {taskbar.workArea.left, taskbar.workArea.top, taskbar.workArea.right,
                 taskbar.workArea.bottom};
    // An empty work area would make WindowDoesNotFit reject every size and force full screen, so
    // the whole desktop stands in for it.
    if (mWorkArea.Width() <= 0 || mWorkArea.Height() <= 0)
        mWorkArea = {0, 0, mDesktopWidth, mDesktopHeight};
    const qelcore::platform::SFrameMetrics frame = qelcore::platform::GetFrameMetrics();
    mFrameMetrics = {frame.cxEdge, frame.cxBorder, frame.cyEdge, frame.cyBorder, frame.cyCaption};
}

bool FindGlobalMode()
{
    // Emptied before the renderer check, so a failed call leaves no modes from an earlier one.
    mDisplayModes.clear();
    if (!mRenderSys)
        return false;
    qelcore::SFindModeParams params;
    params.PushFormat(22);
    params.bits = 32;
    // The lower limit matches the smallest window ComputeWindowedSize will try.
    params.minWidth = 800;
    params.minHeight = 600;
    params.fullScreen = mDevInitParams.fullScreen;
    qelcore::DisplayModeList modes = mRenderSys->FindMode(params);
    for (const qelcore::SDisplayMode& mode : modes)
        mDisplayModes.push_back({mode.width, mode.height, mode.refreshRates});
    // The engine's list is given back only after the loop has copied the modes into mDisplayModes.
    mRenderSys->ReleaseMode(modes);
    return !mDisplayModes.empty();
}

void Compute2DSize(float& outW, float& outH, const qelcore::SDevInitParams& params)
{
    if (params.fullScreen && mRenderSys)
        mRenderSys->UpdateWideKoef();
    // A window shows the picture a screen of its shape would show at the desktop's size, scaled to
    // the window: measured by its own size, a 1024 x 819 window on a 1280 x 1024 desktop showed the
    // middle of the full-screen picture one pixel per unit, its edges cut off.
    if (!params.fullScreen && mDesktopWidth > 0 && mDesktopHeight > 0 && params.width > 0 &&
        params.height > 0)
    {
        const float dw = static_cast<float>(mDesktopWidth), dh = static_cast<float>(mDesktopHeight);
        // The shape comes from the window and the size from the desktop. A 1024 x 819 window on a
        // 1280 x 1024 desktop keeps the width of 1280 and gets a height of 1024, the same area as
        // in full screen.
        FitToScreen(outW, outH,
                    LongOverShort(static_cast<float>(params.width), static_cast<float>(params.height)),
                    std::max(dw, dh), std::min(dw, dh), params.wide);
        return;
    }
    // Reached in full screen, and for a window when its size or the desktop's is not known.
    Compute2DArea(outW, outH, params.fullScreen, params.width, params.height, params.wide);
}

void RestoreDesktopMode() {}

// Takes the display state back to empty, so metrics, modes and window size must all be computed
// again before use. The design size, scale and frame metrics keep their values.
void ResetGlobals()
{
    mWidth2D = mHeight2D = 0.0f;
    mDevInitParams = mNewDevInitParams = mSavedDevInitParams = {};
    mDesktopMode = {};
    mWindowedWidth = mWindowedHeight = 0;
    mWindowedRefresh = mWindowedFormat = 0;
    mTaskbarRect = mWorkArea = {};
    mDesktopWidth = mDesktopHeight = mSavedDesktopWidth = mSavedDesktopHeight = 0;
    mDisplayRequest = mDisplayResult = 0;
    // The pointers assigned here are only cleared; these lines delete nothing.
    mGameCore = nullptr;
    ForgetEngineObjects();
    mLoadProgress = nullptr;
    mWideBack = mPauseBack = nullptr;
    mDisplayModes.clear();
}
