#include "engine/platform/InputSystem.h"

#include "engine/platform/SystemCursor.h"
#include "engine/platform/VirtualKeys.h"
#include "tests/engine/platform/PlatformTestEvents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace merrow::test;
using qelcore::CInputSystem;

namespace
{
// What one frame's queries of a button or key answer.
struct SLatch
{
    bool down, held, up, idle;
};

SLatch Read(const CInputSystem& in, int button)
{
    return {in.IsButton(button, 1), in.IsButton(button, 2), in.IsButton(button, 4), in.IsButton(button, 0)};
}

void ExpectLatch(const SLatch& got, const SLatch& want, const std::string& where)
{
    EXPECT_EQ(got.down, want.down) << where << ": went down";
    EXPECT_EQ(got.held, want.held) << where << ": held";
    EXPECT_EQ(got.up, want.up) << where << ": went up";
    EXPECT_EQ(got.idle, want.idle) << where << ": idle";
}

struct SFrame
{
    std::vector<Uint32> events; // SDL_MOUSEBUTTONDOWN / SDL_MOUSEBUTTONUP of the left button
    SLatch expected;
};
} // namespace

TEST(InputSystem, ButtonEdgesAreLatchedOncePerFrame)
{
    const Uint32 D = SDL_MOUSEBUTTONDOWN;
    const Uint32 U = SDL_MOUSEBUTTONUP;
    const SLatch none{false, false, false, true};
    const struct
    {
        const char* name;
        std::vector<SFrame> frames;
    } cases[] = {
        {"press, hold, release",
         {{{D}, {true, true, false, false}},
          {{}, {false, true, false, false}},
          {{U}, {false, false, true, false}},
          {{}, none}}},
        {"press and release inside one frame", {{{D, U}, {true, false, true, false}}, {{}, none}}},
        {"release and press again inside one frame",
         {{{D}, {true, true, false, false}},
          {{U, D}, {true, true, true, false}},
          {{}, {false, true, false, false}}}},
        {"release without a press is no edge", {{{U}, none}}},
    };
    for (const auto& c : cases)
    {
        CInputSystem in;
        in.Init(nullptr);
        for (std::size_t f = 0; f < c.frames.size(); ++f)
        {
            for (Uint32 type : c.frames[f].events)
            {
                in.HandleEvent(ButtonEvent(type, SDL_BUTTON_LEFT));
            }
            in.Update();
            // Stable between two Updates: a second read answers the same.
            ExpectLatch(Read(in, 0), c.frames[f].expected,
                        std::string(c.name) + ", frame " + std::to_string(f));
            ExpectLatch(Read(in, 0), c.frames[f].expected,
                        std::string(c.name) + ", reread " + std::to_string(f));
        }
    }
}

TEST(InputSystem, ButtonNumbersModesAndClearing)
{
    CInputSystem in;
    in.Init(nullptr);
    in.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    in.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 11, 21));
    in.Update();
    EXPECT_FALSE(in.IsButton(0, 7));
    EXPECT_TRUE(in.IsButton(1, 1));
    EXPECT_TRUE(in.IsButton(2, 1));
    EXPECT_TRUE(in.IsButton(1, 4 | 2)) << "OR-ed modes answer when any kind holds";
    EXPECT_FALSE(in.IsButton(3, 7));
    EXPECT_FALSE(in.IsButton(-1, 7));
    EXPECT_EQ(in.GetMouseX(), 11);
    EXPECT_EQ(in.GetMouseY(), 21);

    in.ClearStateButton(1, 1);
    EXPECT_FALSE(in.IsButton(1, 1)) << "cleared edge stays cleared for the rest of the frame";
    EXPECT_TRUE(in.IsButton(1, 2)) << "only the cleared kind goes";
    EXPECT_TRUE(in.IsButton(2, 1)) << "other buttons keep theirs";

    // Held across ClearAllState: nothing until released and pressed again; the release is silent.
    in.ClearAllState();
    EXPECT_FALSE(in.IsButton(1, 7));
    in.Update();
    EXPECT_FALSE(in.IsButton(1, 2));
    in.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    in.Update();
    EXPECT_FALSE(in.IsButton(1, 4));
    EXPECT_TRUE(in.IsButton(1, 0));
    in.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    in.Update();
    EXPECT_TRUE(in.IsButton(1, 1 | 2));
}

TEST(InputSystem, KeysIgnoreRepeatAndShareGenericCodes)
{
    CInputSystem in;
    in.Init(nullptr);
    in.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    in.Update();
    EXPECT_TRUE(in.IsVKey(27, 1));
    in.ClearStateVKey(27, 1);
    EXPECT_FALSE(in.IsVKey(27, 1));

    in.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 1));
    in.Update();
    EXPECT_FALSE(in.IsVKey(27, 1)) << "a repeat is not a new press";
    EXPECT_TRUE(in.IsVKey(27, 2));

    // Both Shift keys are VK 16: it stays held until the last one is released.
    in.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    in.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RSHIFT));
    in.Update();
    in.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_LSHIFT));
    in.Update();
    EXPECT_TRUE(in.IsVKey(16, 2));
    EXPECT_FALSE(in.IsVKey(16, 4 | 1));
    in.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_RSHIFT));
    in.Update();
    EXPECT_TRUE(in.IsVKey(16, 4));
    EXPECT_FALSE(in.IsVKey(300, 7));
}

TEST(InputSystem, VirtualKeyCodes)
{
    const struct
    {
        SDL_Keycode key;
        SDL_Scancode scan;
        int vk;
    } cases[] = {
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {SDLK_RALT, SDL_SCANCODE_RALT, 18},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_END, SDL_SCANCODE_END, 35},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_l, SDL_SCANCODE_L, 76},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        // Layouts: AZERTY's 'a' sits where QWERTY has Q; a Cyrillic letter falls back to its position;
        // the digit row is digits on every layout; punctuation on a letter position has no code.
        {SDLK_a, SDL_SCANCODE_Q, 65},
        {0x0439, SDL_SCANCODE_Q, 81},
        {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
        {SDLK_COMMA, SDL_SCANCODE_M, 0},
        {SDLK_F13, SDL_SCANCODE_F13, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(qelcore::platform::VirtualKeyFromSdl(c.key, c.scan), c.vk) << SDL_GetKeyName(c.key);
    }
}

TEST(InputSystem, TextWheelAndPointerPerFrame)
{
    CInputSystem in;
    in.Init(nullptr);
    in.HandleEvent(TextEvent("a"));
    in.HandleEvent(TextEvent("\xC3\xA9\xF0\x9F\x99\x82")); // é and an emoji beyond the 16-bit range
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    in.HandleEvent(wheel);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    in.HandleEvent(wheel);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 200;
    in.HandleEvent(motion);
    EXPECT_EQ(in.GetMouseX(), 0) << "the pointer is sampled by Update";
    in.Update();
    EXPECT_EQ(in.GetTextInput(), std::wstring(L"a\u00E9\U0001F642"));
    EXPECT_EQ(in.GetWheel(), 1);
    EXPECT_EQ(in.GetMouseX(), 300);
    EXPECT_EQ(in.GetMouseY(), 200);
    in.Update();
    EXPECT_TRUE(in.GetTextInput().empty());
    EXPECT_EQ(in.GetWheel(), 0);
    EXPECT_EQ(in.GetMouseX(), 300);
    in.WarpMouse(5, 6);
    EXPECT_EQ(in.GetMouseX(), 5) << "a warp answers at once";
    EXPECT_EQ(in.GetMouseY(), 6);
    EXPECT_TRUE(in.IsButton(0, 0));
}

// The pointer is the engine's own: after a warp it moves on by the real pointer's motion, so a hand
// movement does the same whether the desktop carried the warp out (its pointer jumped there) or
// refused it (its pointer stayed); without warps, and after one carried out, it is the real pointer.
TEST(InputSystem, AWarpMovesThePointerWhetherOrNotTheDesktopDoes)
{
    for (bool refused : {false, true})
    {
        const char* what = refused ? "refused" : "carried out";
        CInputSystem in;
        in.Init(nullptr);
        in.SetWarpsRefused(refused);
        // A warp before any event: the first event places the pointer where the real one is.
        in.WarpMouse(512, 384);
        in.HandleEvent(MotionEvent(320, 210));
        in.Update();
        EXPECT_EQ(in.GetMouseX(), 320) << what;
        in.HandleEvent(MotionEvent(300, 200));
        in.Update();
        in.WarpMouse(100, 120);
        EXPECT_EQ(in.GetMouseX(), 100) << what;
        // The hand moves 30 right and 10 down; the real pointer starts from where it stands.
        const int fromX = refused ? 300 : 100, fromY = refused ? 200 : 120;
        in.HandleEvent(MotionEvent(fromX + 20, fromY + 4));
        in.HandleEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, fromX + 30, fromY + 10));
        in.Update();
        EXPECT_EQ(in.GetMouseX(), 130) << what;
        EXPECT_EQ(in.GetMouseY(), 130) << what;
        EXPECT_TRUE(in.IsButton(0, 1)) << what;
        // A warp onto where the real pointer already is, then motion: the two agree again.
        in.WarpMouse(fromX + 30, fromY + 10);
        in.HandleEvent(MotionEvent(fromX + 40, fromY + 10));
        in.Update();
        EXPECT_EQ(in.GetMouseX(), fromX + 40) << what;
        EXPECT_EQ(in.GetMouseY(), fromY + 10) << what;
        // The pointer comes back into the window: it is where the real one entered.
        in.HandleEvent(WindowEvent(0, SDL_WINDOWEVENT_LEAVE));
        in.WarpMouse(10, 10);
        in.HandleEvent(WindowEvent(0, SDL_WINDOWEVENT_ENTER));
        in.HandleEvent(MotionEvent(500, 400));
        in.Update();
        EXPECT_EQ(in.GetMouseX(), 500) << what;
        EXPECT_EQ(in.GetMouseY(), 400) << what;
    }
}

TEST(InputSystem, SystemCursorFollowsCounterAndWantedFlag)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    namespace pf = qelcore::platform;
    const int start = pf::GetCursorCounter();
    CInputSystem in;
    in.Init(nullptr);
    in.SetVisibleSystemCursor(1);
    in.UpdateVisibleSysCursor(0);
    ASSERT_EQ(start, 0) << "the counter starts at 0";
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    EXPECT_EQ(pf::ShowCursor(false), -1);
    EXPECT_FALSE(pf::IsCursorShowing());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "ShowCursor applies at once";
    EXPECT_EQ(pf::ShowCursor(false), -2);
    EXPECT_EQ(pf::ShowCursor(true), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "hidden while the counter is negative";
    EXPECT_EQ(pf::ShowCursor(true), 0);
    EXPECT_TRUE(pf::IsCursorShowing());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    in.SetVisibleSystemCursor(0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "the wanted flag waits for UpdateVisibleSysCursor";
    in.UpdateVisibleSysCursor(1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    in.SetVisibleSystemCursor(1);
    in.UpdateVisibleSysCursor(0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
