/*
 * Drives a real SDL window through the window system and checks what comes out as Win32-style
 * messages. A test opens the window, pushes SDL events onto SDL's queue and pumps once; the pump
 * turns them into calls of the procedure given to Init, which appends to a global list that the
 * test compares with the expected messages. The pump's return value is part of the contract: 1
 * when events were handled, 0 when the queue was empty, 3 when there is no window. The list and
 * the close switch are shared between tests, so the fixture resets both before a test starts.
 */
#include "engine/platform/WindowSystem.h"

#include "engine/base/Result.h"
#include "engine/platform/InputSystem.h"
#include "tests/engine/platform/PlatformTestEvents.h"

#include <gtest/gtest.h>
#include <vector>

using namespace merrow::test;
using qelcore::CInputSystem;
using qelcore::CWindowSystem;

namespace
{
// One call of the window procedure without its window handle, compared by value so that whole
// message lists can be checked with a single EXPECT_EQ.
struct SMessage
{
    unsigned msg;
    WPARAM w;
    LPARAM l;
    bool operator==(const SMessage& o) const { return msg == o.msg && w == o.w && l == o.l; }
};

// Global because the window procedure is a plain function without a context argument to carry a
// recorder.
std::vector<SMessage> gMessages;
// What the test procedure does with WM_CLOSE: refuse (as the game does while it asks the player) or
// pass it on to DefWindowProc, which destroys the window.
bool gPassCloseOn = false;

// Records before it acts: passing WM_CLOSE on sends WM_DESTROY from inside this call, so recording
// afterwards would list the two in reverse order.
LRESULT RecordingProc(HWND window, unsigned msg, WPARAM w, LPARAM l)
{
    gMessages.push_back({msg, w, l});
    if (msg == WM_CLOSE && gPassCloseOn)
    {
        return CWindowSystem::FromHandle(window)->DefWindowProc(window, msg, w, l);
    }
    return 0;
}

class WindowSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gMessages.clear();
        gPassCloseOn = false;
    }
    // Creates the window and lets the events of its creation pass.
    void Open(int w, int h, int fullScreen)
    {
        ASSERT_EQ(mWindow.Init(L"Merrow test", L"Merrow test", 104, w, h, fullScreen, RecordingProc, nullptr),
                  S_OK);
        // Creation may leave events over several pumps, so this repeats until the result is no
        // longer 1. Both an empty queue (0) and a missing window (3) end the loop.
        while (mWindow.PeekMessageWindow() == 1)
        {
        }
        gMessages.clear();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Needs an open window. Tests read it after Open, because events carrying another ID are
    // dropped by the pump.
    unsigned Id() const { return SDL_GetWindowID(mWindow.GetSdlWindow()); }

    CWindowSystem mWindow;
};
} // namespace

TEST_F(WindowSystemTest, InitAndReInitBetweenWindowedAndFullScreen)
{
    Open(800, 600, 0);
    ASSERT_NE(mWindow.GetSdlWindow(), nullptr);
    EXPECT_EQ(CWindowSystem::FromHandle(mWindow.GetHandle()), &mWindow);
    EXPECT_EQ(mWindow.GetClientWidth(), 800);
    EXPECT_EQ(mWindow.GetClientHeight(), 600);
    EXPECT_FALSE(mWindow.IsFullScreen());
    EXPECT_GT(mWindow.GetDesktopWidth(), 0);
    EXPECT_EQ(SDL_GetWindowFlags(mWindow.GetSdlWindow()) & SDL_WINDOW_OPENGL, SDL_WINDOW_OPENGL);

    ASSERT_EQ(mWindow.ReInit(1024, 768, 1, 1, nullptr), S_OK);
    EXPECT_TRUE(mWindow.IsFullScreen());
    // SDL's desktop full screen flag is made of two bits, one of them shared with exclusive full
    // screen. Comparing with the whole mask rejects a window that has just the shared bit.
    EXPECT_EQ(SDL_GetWindowFlags(mWindow.GetSdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(mWindow.GetClientWidth(), mWindow.GetDesktopWidth()) << "full screen covers the desktop";
    EXPECT_EQ(mWindow.GetClientHeight(), mWindow.GetDesktopHeight());

    ASSERT_EQ(mWindow.ReInit(640, 480, 0, 0, nullptr), S_OK);
    EXPECT_FALSE(mWindow.IsFullScreen());
    // Testing the bit that both full screen modes share shows that neither is left on.
    EXPECT_EQ(SDL_GetWindowFlags(mWindow.GetSdlWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(mWindow.GetClientWidth(), 640);
    EXPECT_EQ(mWindow.GetClientHeight(), 480);

    // Something else resized the window: the per-frame correction sets it back.
    SDL_SetWindowSize(mWindow.GetSdlWindow(), 700, 500);
    mWindow.CorrectSizeWindow(640, 480, 0);
    EXPECT_EQ(mWindow.GetClientWidth(), 640);

    // A refused size comes back as E_FAIL even though the window is open and the height is valid.
    EXPECT_EQ(mWindow.ReInit(0, 480, 0, 0, nullptr), E_FAIL);
    EXPECT_EQ(mWindow.Init(L"again", L"again", 0, 800, 600, 0, RecordingProc, nullptr), E_FAIL)
        << "one window per window system";
}

TEST_F(WindowSystemTest, StartsInFullScreenAndRefusesBadSizes)
{
    EXPECT_EQ(mWindow.Init(L"t", L"t", 0, 0, 600, 0, RecordingProc, nullptr), E_FAIL);
    // The failed Init above leaves the object without a window but still usable: the Open that
    // follows succeeds on the same instance.
    EXPECT_EQ(mWindow.PeekMessageWindow(), 3) << "no window, nothing to pump";
    Open(1280, 960, 1);
    EXPECT_TRUE(mWindow.IsFullScreen());
    EXPECT_EQ(mWindow.GetClientWidth(), mWindow.GetDesktopWidth());
}

TEST_F(WindowSystemTest, EventsBecomeWindowMessages)
{
    Open(800, 600, 0);
    // Width goes in the low 16 bits and height in the high 16: 600 * 65536 + 800 = 39322400.
    const LPARAM size = MakeSizeLParam(800, 600);
    EXPECT_EQ(size, (600 << 16) | 800);
    // Built after Open because the rows read the window's ID. The rows run in order against one
    // window and its state carries over: the exposed row relies on the focus lost row just before
    // it.
    const struct
    {
        const char* name;
        SDL_Event event;
        std::vector<SMessage> expected;
    } cases[] = {
        {"close button", WindowEvent(Id(), SDL_WINDOWEVENT_CLOSE), {{WM_CLOSE, 0, 0}}},
        {"quit (signal)", SDL_Event{SDL_QUIT}, {{WM_CLOSE, 0, 0}}},
        {"focus gained", WindowEvent(Id(), SDL_WINDOWEVENT_FOCUS_GAINED), {{WM_ACTIVATEAPP, 1, 0}}},
        {"focus lost", WindowEvent(Id(), SDL_WINDOWEVENT_FOCUS_LOST), {{WM_ACTIVATEAPP, 0, 0}}},
        {"exposed while inactive", WindowEvent(Id(), SDL_WINDOWEVENT_EXPOSED), {{WM_NCPAINT, 1, 0}}},
        {"minimised", WindowEvent(Id(), SDL_WINDOWEVENT_MINIMIZED), {{WM_SIZE, SIZE_MINIMIZED, size}}},
        {"restored", WindowEvent(Id(), SDL_WINDOWEVENT_RESTORED), {{WM_SIZE, SIZE_RESTORED, size}}},
        {"display moved", WindowEvent(Id(), SDL_WINDOWEVENT_DISPLAY_CHANGED), {{WM_WININICHANGE, 0, 0}}},
        {"another window's close", WindowEvent(Id() + 100, SDL_WINDOWEVENT_CLOSE), {}},
        {"Alt+Return",
         KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
         {{WM_SYSCOMMAND, SC_KEYMENU, 13}}},
        {"held Alt+Return repeats nothing",
         KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 1),
         {}},
        {"Alt+keypad Enter",
         KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT),
         {{WM_SYSCOMMAND, SC_KEYMENU, 13}}},
        {"plain Return", KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN), {}},
    };
    for (const auto& c : cases)
    {
        gMessages.clear();
        Push(c.event);
        // The pump returns 1 for the rows that expect no message too: the result says that an
        // event was taken from the queue, not that the procedure was called.
        EXPECT_EQ(mWindow.PeekMessageWindow(), 1) << c.name;
        EXPECT_EQ(gMessages, c.expected) << c.name;
    }
    EXPECT_EQ(mWindow.PeekMessageWindow(), 0) << "nothing left";
    EXPECT_FALSE(mWindow.IsDelete()) << "a refused close keeps the window";
    // Sending skips the queue and calls the procedure at once. RecordingProc answers 0 without
    // passing the close on, so the window stays.
    EXPECT_EQ(mWindow.SendMessageWindow(WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(mWindow.IsDelete());
}

TEST_F(WindowSystemTest, InputSeesEventsButNotTheAltEnterReturn)
{
    Open(800, 600, 0);
    CInputSystem input;
    // Init with the window's handle is the link between the two: from here on the pump feeds this
    // input system, and the test hands it nothing directly.
    ASSERT_EQ(input.Init(mWindow.GetHandle()), S_OK);
    Push(KeyEvent(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
    Push(KeyEvent(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50));
    // One pump drains the four events, so they reach the input system as a single frame.
    EXPECT_EQ(mWindow.PeekMessageWindow(), 1);
    input.Update();
    EXPECT_TRUE(input.IsVKey(VK_MENU, 1));
    // The mask 7 contains both 1, which matches after a press, and 4, which matches after a
    // release, so a leak of either event would show here.
    EXPECT_FALSE(input.IsVKey(VK_RETURN, 7)) << "neither the press nor the release of that Return";
    EXPECT_TRUE(input.IsButton(0, 1));
    EXPECT_EQ(input.GetMouseX(), 40);
    EXPECT_EQ(gMessages, (std::vector<SMessage>{{WM_SYSCOMMAND, SC_KEYMENU, 13}}));

    // A Return after Alt was let go reaches the input system again.
    Push(KeyEvent(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT));
    // Carries no Alt modifier, unlike the Return above, so it is an ordinary key again and not the
    // full screen shortcut.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
    mWindow.PeekMessageWindow();
    input.Update();
    EXPECT_TRUE(input.IsVKey(VK_RETURN, 1));
    EXPECT_TRUE(input.IsVKey(VK_MENU, 4));
}

TEST_F(WindowSystemTest, CloseGoesThroughDefWindowProcToDestroy)
{
    Open(800, 600, 0);
    gPassCloseOn = true;
    // Both events are queued before the pump, so the focus loss is still waiting when the close
    // destroys the window. Its WM_ACTIVATEAPP must not reach the procedure.
    Push(WindowEvent(Id(), SDL_WINDOWEVENT_CLOSE));
    Push(WindowEvent(Id(), SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(mWindow.PeekMessageWindow(), 3) << "the window went in this pump";
    EXPECT_TRUE(mWindow.IsDelete());
    EXPECT_EQ(mWindow.GetSdlWindow(), nullptr);
    EXPECT_EQ(gMessages, (std::vector<SMessage>{{WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}))
        << "WM_DESTROY synchronously, nothing after the window is gone";
    EXPECT_EQ(mWindow.PeekMessageWindow(), 3);
    mWindow.DestroyWnd();
    // ReInit changes an existing window and does not create one, so it fails after the destroy.
    EXPECT_EQ(mWindow.ReInit(800, 600, 0, 0, nullptr), E_FAIL);
}

TEST_F(WindowSystemTest, SentCloseWithoutProcedureDestroysTheWindow)
{
    // With a null procedure the default handling applies, and there WM_CLOSE means destroy.
    ASSERT_EQ(mWindow.Init(L"t", L"t", 0, 320, 240, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(mWindow.SendMessageWindow(WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(mWindow.IsDelete());
    EXPECT_EQ(mWindow.PeekMessageWindow(), 3);
}
