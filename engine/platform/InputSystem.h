#pragma once
// Mouse and keyboard as the game reads them: latched once per frame. Between two Update calls the
// events only accumulate; Update turns them into this frame's state — for every mouse button and
// virtual key whether it went down, is held and went up — so that every query between two Updates
// answers the same, and a press and release inside one frame still show both edges, each in exactly
// one frame.
//
// Events arrive through HandleEvent: the window system hands every SDL event to the input system
// attached to its window (Init) before it delivers the translated message to the game's window
// procedure. Tests feed HandleEvent directly. Main thread only.
//
// The pointer is the engine's own: it moves by the real pointer's motion, and a warp moves it at
// once whether or not the desktop moves the real pointer too (some refuse warps). While both agree,
// as they do without warps or after a warp the desktop carried out, the pointer is the real one, so
// absolute moves (a test driver's) land where they are sent.

#include "engine/platform/WinMessages.h"

#include <array>
#include <string>

union SDL_Event;

namespace qelcore
{
class CInputSystem
{
public:
    CInputSystem() = default;
    ~CInputSystem();
    CInputSystem(const CInputSystem&) = delete;
    CInputSystem& operator=(const CInputSystem&) = delete;

    // Attaches to the window of the handle so that its message pump feeds this system. A null handle
    // gives a detached system fed only through HandleEvent. Answers S_OK (never fails).
    int Init(HWND window);
    // Detaches from the window and forgets every state.
    void Release();

    // The window procedure's call for every Windows message: the events already arrived through
    // HandleEvent, so the messages are only acknowledged (answers 0).
    LRESULT InputWindowProc(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);
    // One SDL event: buttons, keys, motion, wheel, text input, mouse entering and leaving the window.
    void HandleEvent(const SDL_Event& event);

    // Latches the events since the previous Update into this frame's state and samples the pointer.
    void Update();

    // button 0 left, 1 right, 2 middle. mode: 1 went down this frame, 2 held, 4 went up this frame,
    // OR-ed kinds answer true when any holds; 0: idle (neither held nor gone up this frame).
    // Unknown buttons answer false.
    bool IsButton(int button, int mode) const;
    // The same for virtual-key codes 0..255 (key repeat never makes a new "went down").
    bool IsVKey(int vk, int mode) const;
    // Clears the latched kinds of mode (1, 2, 4, OR-ed) of one button or key for the rest of the frame.
    void ClearStateButton(int button, int mode);
    void ClearStateVKey(int vk, int mode);
    // Forgets every latched and held state and the pending events; whatever is held now reports
    // nothing until it is released and pressed again.
    void ClearAllState();

    // Pointer position in window pixels (top-left origin), as sampled by Update.
    int GetMouseX() const { return mMouseX; }
    int GetMouseY() const { return mMouseY; }
    // Wheel notches turned this frame (positive away from the user).
    int GetWheel() const { return mWheel; }
    // The pointer is over the window and the window has mouse focus.
    bool IsMouseInWindow() const { return mMouseInside; }
    // Moves the pointer (SDL_WarpMouseInWindow when attached); the position answers the new point at
    // once and no button state changes. Later motion moves it on from there by the real pointer's
    // motion, whether the desktop carried the warp out or not.
    void WarpMouse(int x, int y);
    // The desktop refuses warps (as some do): the real pointer stays where it is. Tests set it to play
    // a drag on such a desktop; attached, the warp is then not even asked for.
    void SetWarpsRefused(bool refused) { mWarpsRefused = refused; }
    // Text typed since the previous Update, one wide character per Unicode character.
    const std::wstring& GetTextInput() const { return mText; }

    // The wanted visibility of the OS pointer (1 show, 0 hide) and its application (the argument is
    // accepted and ignored); the pointer shows when wanted and the platform::ShowCursor counter
    // is not negative.
    void SetVisibleSystemCursor(int flag);
    void UpdateVisibleSysCursor(int force);

private:
    friend class CWindowSystem;
    // The window system is going away before this system was released.
    void OnWindowGone() { mWindow = nullptr; }

    // One button or key: what the events did since the last Update, and this frame's latch.
    struct SSlot
    {
        int downCount = 0;        // physical presses not yet released (two Shift keys share VK 16)
        bool suppressed = false;  // held through ClearAllState: ignored until fully released
        bool pendingDown = false; // went down since the last Update
        bool pendingUp = false;   // went up since the last Update
        bool wentDown = false;
        bool held = false;
        bool wentUp = false;
    };
    static constexpr int kButtons = 3;
    static constexpr int kKeys = 256;

    static void Press(SSlot& s);
    static void Unpress(SSlot& s);
    static void Latch(SSlot& s);
    static void Clear(SSlot& s, int mode);
    static bool Query(const SSlot& s, int mode);
    // A motion or button event with the real pointer at (x, y).
    void PointerAt(int x, int y);

    HWND mWindow = nullptr;
    std::array<SSlot, kButtons> mButtons{};
    std::array<SSlot, kKeys> mKeys{};
    // The engine's pointer (pending until Update) and the real pointer of the last event.
    int mPendingX = 0;
    int mPendingY = 0;
    int mRealX = 0;
    int mRealY = 0;
    bool mRealKnown = false; // false: the next event places the pointer where the real one is
    // A warp the desktop may still report as motion to its point (that motion is no hand movement).
    bool mEchoPending = false;
    int mEchoAge = 0; // Updates since the warp
    static constexpr int kEchoUpdates = 2;
    int mEchoX = 0;
    int mEchoY = 0;
    bool mWarpsRefused = false;
    int mMouseX = 0;
    int mMouseY = 0;
    int mPendingWheel = 0;
    int mWheel = 0;
    bool mMouseInside = false;
    std::wstring mPendingText;
    std::wstring mText;
    bool mWantSystemCursor = true;
};
} // namespace qelcore
