#include "engine/platform/InputSystem.h"

#include "engine/base/Result.h"
#include "engine/base/TextCodec.h"
#include "engine/platform/SystemCursor.h"
#include "engine/platform/VirtualKeys.h"
#include "engine/platform/WindowSystem.h"

#include <SDL.h>
#include <algorithm>

namespace qelcore
{
namespace
{
// SDL numbers the buttons left 1, middle 2, right 3; the game left 0, right 1, middle 2.
int ButtonIndex(Uint8 sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

SDL_Window* SdlWindowOf(HWND window)
{
    return window != nullptr && window->owner != nullptr ? window->owner->GetSdlWindow() : nullptr;
}
} // namespace

CInputSystem::~CInputSystem()
{
    Release();
}

int CInputSystem::Init(HWND window)
{
    Release();
    mWindow = window;
    if (mWindow != nullptr && mWindow->owner != nullptr)
    {
        mWindow->owner->AttachInput(this);
    }
    SDL_Window* sdl = SdlWindowOf(mWindow);
    mMouseInside = sdl != nullptr && SDL_GetMouseFocus() == sdl;
    return S_OK;
}

void CInputSystem::Release()
{
    if (mWindow != nullptr && mWindow->owner != nullptr)
    {
        mWindow->owner->DetachInput(this);
    }
    mWindow = nullptr;
    mButtons = {};
    mKeys = {};
    mPendingWheel = mWheel = 0;
    mPendingText.clear();
    mText.clear();
    mRealKnown = false;
    mEchoPending = false;
}

LRESULT CInputSystem::InputWindowProc(HWND, unsigned, WPARAM, LPARAM)
{
    return 0;
}

void CInputSystem::Press(SSlot& s)
{
    if (s.downCount++ == 0 && !s.suppressed)
    {
        s.pendingDown = true;
    }
}

void CInputSystem::Unpress(SSlot& s)
{
    // A release whose press came before this system listened (or before ClearAllState) is not an edge.
    if (s.downCount == 0)
    {
        return;
    }
    if (--s.downCount == 0)
    {
        if (s.suppressed)
        {
            s.suppressed = false;
        }
        else
        {
            s.pendingUp = true;
        }
    }
}

void CInputSystem::Latch(SSlot& s)
{
    s.wentDown = s.pendingDown;
    s.wentUp = s.pendingUp;
    s.held = s.downCount > 0 && !s.suppressed;
    s.pendingDown = s.pendingUp = false;
}

void CInputSystem::Clear(SSlot& s, int mode)
{
    if (mode & 1)
    {
        s.wentDown = false;
    }
    if (mode & 2)
    {
        s.held = false;
    }
    if (mode & 4)
    {
        s.wentUp = false;
    }
}

bool CInputSystem::Query(const SSlot& s, int mode)
{
    if (mode == 0)
    {
        return !s.held && !s.wentUp;
    }
    return ((mode & 1) && s.wentDown) || ((mode & 2) && s.held) || ((mode & 4) && s.wentUp);
}

void CInputSystem::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        PointerAt(event.button.x, event.button.y);
        const int b = ButtonIndex(event.button.button);
        if (b >= 0)
        {
            if (event.type == SDL_MOUSEBUTTONDOWN)
            {
                Press(mButtons[b]);
            }
            else
            {
                Unpress(mButtons[b]);
            }
        }
        break;
    }
    case SDL_MOUSEMOTION:
        PointerAt(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        mPendingWheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        if (event.key.repeat != 0)
        {
            break;
        }
        const int vk = platform::VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        if (vk > 0 && vk < kKeys)
        {
            if (event.type == SDL_KEYDOWN)
            {
                Press(mKeys[vk]);
            }
            else
            {
                Unpress(mKeys[vk]);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        mPendingText += Utf8ToWide(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER)
        {
            mMouseInside = true;
            // Back from outside: the pointer is drawn where the real one came in.
            mRealKnown = false;
        }
        else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
        {
            mMouseInside = false;
        }
        break;
    default:
        break;
    }
}

void CInputSystem::Update()
{
    for (SSlot& s : mButtons)
    {
        Latch(s);
    }
    for (SSlot& s : mKeys)
    {
        Latch(s);
    }
    mMouseX = mPendingX;
    mMouseY = mPendingY;
    // A carried-out warp is reported by the next pumps; later motion to its point is the hand's.
    if (mEchoPending && ++mEchoAge > kEchoUpdates)
    {
        mEchoPending = false;
    }
    mWheel = mPendingWheel;
    mPendingWheel = 0;
    mText.swap(mPendingText);
    mPendingText.clear();
}

bool CInputSystem::IsButton(int button, int mode) const
{
    return button >= 0 && button < kButtons && Query(mButtons[button], mode);
}

bool CInputSystem::IsVKey(int vk, int mode) const
{
    return vk >= 0 && vk < kKeys && Query(mKeys[vk], mode);
}

void CInputSystem::ClearStateButton(int button, int mode)
{
    if (button >= 0 && button < kButtons)
    {
        Clear(mButtons[button], mode);
    }
}

void CInputSystem::ClearStateVKey(int vk, int mode)
{
    if (vk >= 0 && vk < kKeys)
    {
        Clear(mKeys[vk], mode);
    }
}

void CInputSystem::ClearAllState()
{
    auto reset = [](SSlot& s)
    {
        s.pendingDown = s.pendingUp = false;
        s.wentDown = s.held = s.wentUp = false;
        s.suppressed = s.downCount > 0;
    };
    for (SSlot& s : mButtons)
    {
        reset(s);
    }
    for (SSlot& s : mKeys)
    {
        reset(s);
    }
    mPendingWheel = mWheel = 0;
    mPendingText.clear();
    mText.clear();
}

void CInputSystem::PointerAt(int x, int y)
{
    if (!mRealKnown)
    {
        mRealKnown = true;
        mEchoPending = false;
        mRealX = mPendingX = x;
        mRealY = mPendingY = y;
        return;
    }
    if (mEchoPending && x == mEchoX && y == mEchoY)
    {
        // The desktop carried the warp out: the real pointer caught up with ours.
        mEchoPending = false;
        mRealX = x;
        mRealY = y;
        return;
    }
    int px = mPendingX + (x - mRealX);
    int py = mPendingY + (y - mRealY);
    mRealX = x;
    mRealY = y;
    SDL_Window* sdl = SdlWindowOf(mWindow);
    if (sdl && (px != x || py != y))
    {
        // Apart from the real pointer ours stays inside the window; at an edge the two come together.
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        if (w > 0 && h > 0)
        {
            px = std::clamp(px, 0, w - 1);
            py = std::clamp(py, 0, h - 1);
        }
    }
    mPendingX = px;
    mPendingY = py;
}

void CInputSystem::WarpMouse(int x, int y)
{
    mPendingX = mMouseX = x;
    mPendingY = mMouseY = y;
    // Without a known real pointer the next event places ours where the real one is anyway.
    if (mWarpsRefused || !mRealKnown || (x == mRealX && y == mRealY))
    {
        return;
    }
    SDL_Window* sdl = SdlWindowOf(mWindow);
    if (!sdl)
    {
        // Detached: the feeder's desktop carries warps out at once.
        mRealX = x;
        mRealY = y;
        mRealKnown = true;
        return;
    }
    SDL_WarpMouseInWindow(sdl, x, y);
    // SDL may take the warp itself (emulating it where the desktop refuses); otherwise the desktop
    // reports the moved pointer as motion to the point, or never, when it refused.
    int sx = 0, sy = 0;
    SDL_GetMouseState(&sx, &sy);
    if (sx == x && sy == y)
    {
        mRealX = x;
        mRealY = y;
        mEchoPending = false;
    }
    else
    {
        mEchoPending = true;
        mEchoAge = 0;
        mEchoX = x;
        mEchoY = y;
    }
}

void CInputSystem::SetVisibleSystemCursor(int flag)
{
    mWantSystemCursor = flag != 0;
}

void CInputSystem::UpdateVisibleSysCursor(int)
{
    platform::SetSystemCursorWanted(mWantSystemCursor);
    platform::ApplySystemCursor();
}
} // namespace qelcore
