#pragma once
// The game's one window, on SDL2, speaking the window messages of the game's window procedure. The
// SDL window is made for OpenGL (3.3 core attributes set before it exists) so that the render system
// creates its context on it; full screen is SDL's desktop full screen, no display mode ever changes.
//
// PeekMessageWindow pumps SDL's events: each one goes first to the attached input system, then, when
// it means something to the window procedure, to the procedure as the Windows message it stands for
// (docs/platform.md has the table). It also serves the single-instance socket: a "raise" request
// from a second copy of the game brings the window to the front. Main thread only.

#include "engine/platform/WinMessages.h"

#include <bitset>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace qelcore
{
class CInputSystem;

class CWindowSystem
{
public:
    CWindowSystem();
    ~CWindowSystem();
    CWindowSystem(const CWindowSystem&) = delete;
    CWindowSystem& operator=(const CWindowSystem&) = delete;

    // Creates the window: client area width x height centred on the primary display, or desktop full
    // screen when fullScreen is not 0; not resizable; title as given. className and parent are
    // ignored; iconId 104 takes "icon.png" of the current folder (the game root) as the window icon
    // when it is there. callback receives the messages (null: every message goes to DefWindowProc).
    // S_OK, or E_FAIL (logged) when SDL's video cannot start, the size is not positive or the window
    // cannot be made, or a window already exists.
    int Init(const wchar_t* title, const wchar_t* className, int iconId, int width, int height,
             int fullScreen, WNDPROC callback, HWND parent);
    // Switches to desktop full screen, or back to a window whose client area is width x height (centred
    // again when its size or mode changed). flag and the handle are accepted and ignored. E_FAIL
    // (logged) without a window, with a non-positive size or when SDL refuses.
    int ReInit(int width, int height, int fullScreen, int flag, HWND window);

    // Dispatches every event pending now: 1 when something was handled, 0 when nothing was pending,
    // 3 when the window is gone (destroyed now or before, or never made).
    int PeekMessageWindow();

    // Windowed: sets the client size back when something else changed it. Full screen: nothing.
    void CorrectSizeWindow(int width, int height, int fullScreen);
    // Reads the desktop size of the window's display again (rotated is accepted and ignored: SDL's
    // answer already reflects a rotation).
    void UpdateSizeDesktop(int rotated);

    // True from the moment the window began to be destroyed.
    bool IsDelete() const { return mDeleting; }
    // Destroys the SDL window if it still exists (idempotent). The handle stays valid.
    void DestroyWnd();
    // DestroyWnd. SDL's video subsystem stays up for the process: the desktop queries use it too.
    void Release();

    // What the window procedure passes unanswered messages to. WM_CLOSE: marks the window as being
    // destroyed, delivers WM_DESTROY to the procedure at once, then destroys the SDL window. Every
    // other message: nothing. Answers 0.
    LRESULT DefWindowProc(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
    // Delivers a message to the procedure at once and answers its result.
    LRESULT SendMessageWindow(unsigned msg, WPARAM wParam, LPARAM lParam);

    // The handle given to the render and input systems; valid for this object's life.
    HWND GetHandle() { return &mHandle; }
    static CWindowSystem* FromHandle(HWND window) { return window != nullptr ? window->owner : nullptr; }
    // Null before Init and after the window is destroyed.
    SDL_Window* GetSdlWindow() const { return mWindow; }

    // The client area in window pixels (the whole desktop in full screen); the size last asked for
    // when there is no window.
    int GetClientWidth() const;
    int GetClientHeight() const;
    // The desktop of the window's display as last read (Init, UpdateSizeDesktop).
    int GetDesktopWidth() const { return mDesktopWidth; }
    int GetDesktopHeight() const { return mDesktopHeight; }
    bool IsFullScreen() const { return mFullScreen; }
    // The window has input focus, as the events last told.
    bool IsActive() const { return mActive; }

    // Restores a minimised window, raises it and asks for input focus (window managers may refuse);
    // answers whether it has input focus afterwards.
    bool BringToFront();
    // The window exists and is minimised.
    bool IsMinimized() const;

    // The input system that sees every event first (CInputSystem::Init / Release).
    void AttachInput(CInputSystem* input) { mInput = input; }
    void DetachInput(CInputSystem* input);

private:
    bool WindowAlive() const;
    LRESULT Deliver(unsigned msg, WPARAM wParam, LPARAM lParam);
    void Dispatch(const SDL_Event& event, bool& displayChanged);
    // Alt+Return: the command the procedure gets instead of the keys; its Return never reaches input.
    bool TakeAltEnter(const SDL_Event& event, bool& command);
    bool DesktopChanged();
    void LoadIcon();

    SWindowHandle mHandle;
    SDL_Window* mWindow = nullptr;
    unsigned mWindowId = 0;
    WNDPROC mCallback = nullptr;
    CInputSystem* mInput = nullptr;
    bool mDeleting = false;
    bool mFullScreen = false;
    bool mActive = false;
    bool mMinimized = false;
    int mWidth = 0;
    int mHeight = 0;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    int mSeenDesktopWidth = 0;
    int mSeenDesktopHeight = 0;
    std::bitset<512> mSwallowedKeys;
};
} // namespace qelcore
