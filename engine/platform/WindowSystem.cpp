/*
 * Owns the game's SDL window and turns SDL events into Windows-style messages for the game's
 * window procedure. Each PeekMessageWindow call first serves raise requests from other copies,
 * then passes the queued events one by one to the attached input system and on to the procedure,
 * and last reports a desktop change. The procedure may destroy the window during any delivery, so
 * the pump checks that it is alive after each step. Init must succeed before pumping or ReInit,
 * and DestroyWnd makes a new Init possible.
 */
#include "engine/platform/WindowSystem.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/base/TextCodec.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/SdlVideo.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/SystemCursor.h"

#include <SDL.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace qelcore
{
namespace
{
constexpr int kGameIconId = 104;
constexpr const char* kIconFile = "icon.png";
// A bound on one pump, so that a flood of events cannot hold the frame forever.
constexpr int kMaxEventsPerPump = 4096;

bool IsReturnKey(SDL_Keycode key)
{
    return key == SDLK_RETURN || key == SDLK_RETURN2 || key == SDLK_KP_ENTER;
}
} // namespace

CWindowSystem::CWindowSystem()
{
    // The address of mHandle is the HWND passed to the procedure; the owner leads back from it to
    // this object.
    mHandle.owner = this;
}

CWindowSystem::~CWindowSystem()
{
    Release();
    // Release destroys only the window. The handle dies with this object, so an input system still
    // attached must drop its pointer here.
    if (mInput != nullptr)
    {
        mInput->OnWindowGone();
        mInput = nullptr;
    }
}

int CWindowSystem::Init(const wchar_t* title, const wchar_t*, int iconId, int width, int height,
                        int fullScreen, WNDPROC callback, HWND)
{
    if (mWindow != nullptr)
    {
        QEL_LOG_ERROR(L"Window: Init while the window exists");
        return E_FAIL;
    }
    if (width <= 0 || height <= 0)
    {
        QEL_LOG_ERROR(L"Window: no window of %dx%d", width, height);
        return E_FAIL;
    }
    // Closing the window is the procedure's WM_CLOSE alone, not a second quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!platform::EnsureVideo())
    {
        QEL_LOG_ERROR(L"Window: SDL video could not start");
        return E_FAIL;
    }
    platform::EnsureGlLibrary();
    // The render system's context must be creatable on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    const std::string utf8Title = title != nullptr ? WideToUtf8(title) : std::string();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (fullScreen != 0)
    {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // The GL attributes must be set by now, since SDL chooses the window's pixel format from them
    // at creation. In full screen the window takes the desktop's size, whatever width and height
    // say.
    mWindow = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (mWindow == nullptr)
    {
        QEL_LOG_ERROR(L"Window: SDL_CreateWindow %dx%d failed: %S", width, height, SDL_GetError());
        return E_FAIL;
    }
    mWindowId = SDL_GetWindowID(mWindow);
    mCallback = callback;
    mDeleting = false;
    mMinimized = false;
    mFullScreen = fullScreen != 0;
    mWidth = width;
    mHeight = height;
    // The window may already have focus when it appears; later focus events keep the flag current.
    mActive = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
    mSwallowedKeys.reset();
    platform::SetCurrentWindow(mWindow);
    if (iconId == kGameIconId)
    {
        LoadIcon();
    }
    UpdateSizeDesktop(0);
    // The starting point for DesktopChanged: without it the first pump would report the existing
    // desktop size as a change.
    mSeenDesktopWidth = mDesktopWidth;
    mSeenDesktopHeight = mDesktopHeight;
    platform::ApplySystemCursor();
    return S_OK;
}

// The icon is optional: a missing, empty or undecodable file leaves the window without one, and
// Init still succeeds.
void CWindowSystem::LoadIcon()
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // Read as any data file is: a FIFO of that name must not hold up the window.
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadFileBytes(kIconFile);
    if (!bytes || bytes->empty())
    {
        return;
    }
    // The last argument forces four channels whatever the file holds, so a row takes w * 4 bytes:
    // 256 pixels give a pitch of 1024.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (pixels == nullptr)
    {
        return;
    }
    // The surface borrows the pixels rather than copying them, so they are freed only after it.
    // SDL_SetWindowIcon keeps its own copy.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr)
    {
        SDL_SetWindowIcon(mWindow, surface);
        SDL_FreeSurface(surface);
    }
    else
    {
        QEL_LOG_WARNING(L"Window: icon %S not usable: %S", kIconFile, SDL_GetError());
    }
    stbi_image_free(pixels);
}

// Switches between full screen and windowed mode, or resizes, on the existing window, so the
// handle and the procedure stay the same.
int CWindowSystem::ReInit(int width, int height, int fullScreen, int, HWND)
{
    if (!WindowAlive())
    {
        QEL_LOG_ERROR(L"Window: ReInit without a window");
        return E_FAIL;
    }
    if (width <= 0 || height <= 0)
    {
        QEL_LOG_ERROR(L"Window: ReInit to %dx%d refused", width, height);
        return E_FAIL;
    }
    const bool wasFull = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullScreen != 0)
    {
        // Full screen keeps the desktop's mode, so the requested size is only stored and a window
        // already full screen is left as it is.
        if (!wasFull && SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        {
            QEL_LOG_ERROR(L"Window: full screen refused: %S", SDL_GetError());
            return E_FAIL;
        }
    }
    else
    {
        if (wasFull && SDL_SetWindowFullscreen(mWindow, 0) != 0)
        {
            QEL_LOG_ERROR(L"Window: leaving full screen refused: %S", SDL_GetError());
            return E_FAIL;
        }
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(mWindow, &w, &h);
        // Leaving full screen sizes and centres the window again even if SDL already reports the
        // wanted size. A window that was windowed and has the right size stays where the user put
        // it.
        if (wasFull || w != width || h != height)
        {
            SDL_SetWindowSize(mWindow, width, height);
            const int display = platform::GetCurrentDisplayIndex();
            SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
    }
    // Reached only when SDL refused no mode switch, so a failed ReInit leaves the stored mode and
    // size as they were.
    mFullScreen = fullScreen != 0;
    mWidth = width;
    mHeight = height;
    return S_OK;
}

bool CWindowSystem::WindowAlive() const
{
    // SDL can destroy the window behind our back, as SDL_Quit does, leaving mWindow stale. Looking
    // the id up compares the pointer without following it.
    return mWindow != nullptr && SDL_GetWindowFromID(mWindowId) == mWindow;
}

LRESULT CWindowSystem::Deliver(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (mCallback != nullptr)
    {
        return mCallback(&mHandle, msg, wParam, lParam);
    }
    return DefWindowProc(&mHandle, msg, wParam, lParam);
}

LRESULT CWindowSystem::SendMessageWindow(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    return Deliver(msg, wParam, lParam);
}

LRESULT CWindowSystem::DefWindowProc(HWND, unsigned msg, WPARAM, LPARAM)
{
    // mDeleting is set before WM_DESTROY goes out, so a WM_CLOSE sent from inside that handler
    // does not start a second teardown. The window is destroyed after the handler returns, so the
    // procedure can still use it there.
    if (msg == WM_CLOSE && !mDeleting)
    {
        mDeleting = true;
        if (mCallback != nullptr)
        {
            mCallback(&mHandle, WM_DESTROY, 0, 0);
        }
        DestroyWnd();
    }
    return 0;
}

// Answers true when the input system must not see the event; command is set only for the press
// that should act. Holding Alt+Enter gives a first key-down with repeat 0 (swallowed, command
// true), then repeats (swallowed, command false), then a key-up that is swallowed too.
bool CWindowSystem::TakeAltEnter(const SDL_Event& event, bool& command)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
    {
        return false;
    }
    const SDL_Scancode scan = event.key.keysym.scancode;
    if (scan < 0 || static_cast<std::size_t>(scan) >= mSwallowedKeys.size())
    {
        return false;
    }
    if (event.type == SDL_KEYUP)
    {
        // The release is matched by its scan code, not by the Alt state, because Alt may be let go
        // before Enter. The mark is cleared so that the next plain Enter passes.
        const bool swallowed = mSwallowedKeys.test(scan);
        mSwallowedKeys.reset(scan);
        return swallowed;
    }
    if (!IsReturnKey(event.key.keysym.sym) || (event.key.keysym.mod & KMOD_ALT) == 0)
    {
        return false;
    }
    mSwallowedKeys.set(scan);
    command = event.key.repeat == 0;
    return true;
}

// displayChanged is only ever raised here; the caller sends one message for all the display events
// of a pump.
void CWindowSystem::Dispatch(const SDL_Event& event, bool& displayChanged)
{
    bool altEnter = false;
    const bool swallowed = TakeAltEnter(event, altEnter);
    if (mInput != nullptr && !swallowed)
    {
        mInput->HandleEvent(event);
    }
    if (altEnter)
    {
        Deliver(WM_SYSCOMMAND, SC_KEYMENU, VK_RETURN);
        return;
    }
    switch (event.type)
    {
    case SDL_QUIT:
        Deliver(WM_CLOSE, 0, 0);
        break;
    case SDL_DISPLAYEVENT:
        displayChanged = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != mWindowId)
        {
            break;
        }
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            Deliver(WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Updated before the delivery, so that the procedure already finds the new state if it
            // asks.
            mActive = true;
            Deliver(WM_ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mActive = false;
            Deliver(WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            mMinimized = true;
            Deliver(WM_SIZE, SIZE_MINIMIZED, MakeSizeLParam(GetClientWidth(), GetClientHeight()));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            mMinimized = false;
            Deliver(WM_SIZE, SIZE_RESTORED, MakeSizeLParam(GetClientWidth(), GetClientHeight()));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (!mActive)
            {
                Deliver(WM_NCPAINT, 1, 0);
            }
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            displayChanged = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Answers true once per change: going from 1920x1080 to 2560x1440 gives true, and the next call
// false. A failed query counts as no change and keeps the last size. The size returned to the game
// is separate and waits for UpdateSizeDesktop.
bool CWindowSystem::DesktopChanged()
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(platform::GetCurrentDisplayIndex(), &mode) != 0)
    {
        return false;
    }
    if (mode.w == mSeenDesktopWidth && mode.h == mSeenDesktopHeight)
    {
        return false;
    }
    mSeenDesktopWidth = mode.w;
    mSeenDesktopHeight = mode.h;
    return true;
}

// Answers 3 when the window is gone, 1 when something was handled and 0 when there was nothing to
// do.
int CWindowSystem::PeekMessageWindow()
{
    if (!WindowAlive())
    {
        return 3;
    }
    bool handled = false;
    if (platform::ServeInstanceRequests() > 0)
    {
        BringToFront();
        handled = true;
    }
    bool displayChanged = false;
    SDL_Event event;
    for (int i = 0; i < kMaxEventsPerPump && SDL_PollEvent(&event) != 0; ++i)
    {
        handled = true;
        Dispatch(event, displayChanged);
        // The event just delivered may have closed the window; the events behind it then stay in
        // SDL's queue.
        if (!WindowAlive())
        {
            return 3;
        }
    }
    // A display event and the desktop mode it changed are one change for the procedure.
    if (DesktopChanged() || displayChanged)
    {
        // DesktopChanged stands first in the condition so that it records the new size even when
        // an event already raised the flag. Otherwise the next pump would report the same change
        // again.
        handled = true;
        Deliver(WM_WININICHANGE, 0, 0);
        if (!WindowAlive())
        {
            return 3;
        }
    }
    return handled ? 1 : 0;
}

void CWindowSystem::CorrectSizeWindow(int width, int height, int fullScreen)
{
    if (fullScreen != 0 || !WindowAlive() || width <= 0 || height <= 0)
    {
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(mWindow);
    // The size of a full-screen or minimized window is not the client size to correct, so both are
    // left alone.
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0)
    {
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    if (w != width || h != height)
    {
        SDL_SetWindowSize(mWindow, width, height);
    }
}

void CWindowSystem::UpdateSizeDesktop(int)
{
    if (!platform::EnsureVideo())
    {
        return;
    }
    SDL_DisplayMode mode{};
    // On failure the previous desktop size stays in place.
    if (SDL_GetDesktopDisplayMode(platform::GetCurrentDisplayIndex(), &mode) == 0)
    {
        mDesktopWidth = mode.w;
        mDesktopHeight = mode.h;
    }
    else
    {
        QEL_LOG_WARNING(L"Window: desktop size unknown: %S", SDL_GetError());
    }
}

void CWindowSystem::DestroyWnd()
{
    if (mWindow == nullptr)
    {
        return;
    }
    // Also set when the window is destroyed directly, so that a later WM_CLOSE does nothing by
    // default; Init clears it.
    mDeleting = true;
    // Only our own registration is withdrawn; another window may have become the current one
    // since.
    if (platform::GetCurrentWindow() == mWindow)
    {
        platform::SetCurrentWindow(nullptr);
    }
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
}

void CWindowSystem::Release()
{
    DestroyWnd();
}

int CWindowSystem::GetClientWidth() const
{
    // The stored size answers when there is no live window; otherwise SDL's actual size replaces
    // it.
    int w = mWidth;
    if (WindowAlive())
    {
        SDL_GetWindowSize(mWindow, &w, nullptr);
    }
    return w;
}

int CWindowSystem::GetClientHeight() const
{
    int h = mHeight;
    if (WindowAlive())
    {
        SDL_GetWindowSize(mWindow, nullptr, &h);
    }
    return h;
}

bool CWindowSystem::IsMinimized() const
{
    return WindowAlive() && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

// Restores before raising, since raising alone does not bring back a minimized window. The answer
// tells whether the window really got input focus, which the desktop may refuse.
bool CWindowSystem::BringToFront()
{
    if (!WindowAlive())
    {
        return false;
    }
    if ((SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0)
    {
        SDL_RestoreWindow(mWindow);
    }
    SDL_RaiseWindow(mWindow);
    // Let SDL take in the focus change the raise asked for before answering.
    SDL_PumpEvents();
    return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void CWindowSystem::DetachInput(CInputSystem* input)
{
    // A call from an input system that is no longer the attached one must not cut off its
    // successor.
    if (mInput == input)
    {
        mInput = nullptr;
    }
}
} // namespace qelcore
