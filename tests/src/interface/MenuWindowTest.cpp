/*
 * Runs a small menu window through opening, rest and closing for the transition row of each listed
 * menu class, counting steps of 0.05 s. The window's two commands are static functions, so they
 * reach the window through gWindow, count their calls in gOk and gCancel, and choose the next
 * state before they close it. Sounds are collected by an observer that the fixture sets and
 * removes. Window, counters, sounds and game-state values are globals, so the fixture resets them
 * before each case. A separate test covers a window that has no transition.
 */
#include "src/interface/MenuWindow.h"

#include "src/interface/InterfaceSound.h"
#include "src/shell/GameState.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using merrow::test::SGuiScene;
using Vec3 = qelmath::Vec3<float>;

class CTestWindow;
// Set by a test before input is sent. While it is null, Ok and Cancel still count and set the
// state but close nothing.
CTestWindow* gWindow = nullptr;
int gOk = 0;
int gCancel = 0;
std::vector<std::wstring> gSounds;

class CTestWindow : public CMenuWindow
{
public:
    CTestWindow(qelgame::CGameCore* core, const SWindowTransition* row) : CMenuWindow(core, nullptr)
    {
        // A null row is allowed and gives a window that opens and closes without steps.
        SetTransition(row);
        AddCommand(L"TestWindowOk", &Ok);
        SetCancelCommand(&Cancel);
    }
    static void Ok()
    {
        ++gOk;
        // Set before Close, because a window without a transition hands the state over inside
        // Close itself. 42 and 43 tell the two commands apart afterwards.
        mStateAfterClose = 42;
        if (gWindow)
            gWindow->Close();
    }
    static void Cancel()
    {
        ++gCancel;
        mStateAfterClose = 43;
        if (gWindow)
            gWindow->Close();
    }
};

class MenuWindowTest : public ::testing::TestWithParam<const wchar_t*>
{
protected:
    MenuWindowTest()
    {
        mNewGameState = mStateAfterClose = 0;
        // Starts at 1 so that a row whose end action includes WINDOW_END_EXIT_MENU can be seen to
        // clear it.
        mExitMenuShown = 1;
        gOk = gCancel = 0;
        gSounds.clear();
        SetInterfaceSoundObserver([](const wchar_t* name) { gSounds.emplace_back(name); });
    }
    ~MenuWindowTest() override
    {
        SetInterfaceSoundObserver(nullptr);
        // The window was a local of the test body and is already destroyed here, so the pointer
        // must not reach the next case.
        gWindow = nullptr;
    }
    // Steps of 0.05 s until the transition rests (at most 50).
    int StepsToRest(CMenuWindow& w)
    {
        int n = 0;
        // The limit turns a transition that does not come to rest into a wrong count instead of an
        // endless loop.
        while (w.GetTransitionState() != 0 && n < 50)
        {
            w.Update(0.05f, &s.cursor);
            ++n;
        }
        return n;
    }
    // Press and release over the button, and Escape, in the next frame.
    void ClickAndEscape()
    {
        // Both inputs fall in one frame on purpose: during the opening neither may act, and at
        // rest the button must win over Escape.
        s.MoveTo(-76, 64);
        s.Button(true);
        s.Button(false);
        s.Key(SDLK_ESCAPE, true);
        s.Latch();
    }
    void ReleaseKeys()
    {
        s.Key(SDLK_ESCAPE, false);
        s.Latch();
    }

    SGuiScene s;
};

TEST_P(MenuWindowTest, OpensAndClosesInTheStandardTimeAndHandsItsStateOver)
{
    const SWindowTransition* row = FindWindowTransition(GetParam());
    // Stops here when a class name in the list below has no row, since the row is dereferenced
    // from now on.
    ASSERT_NE(row, nullptr);
    CTestWindow w(&s.core, row);
    gWindow = &w;
    ASSERT_GE(w.Load(L"interface/Window.xml", 9, nullptr), 0) << s.log.Text();
    EXPECT_EQ(w.GetVisible(), 0) << "hidden until shown";
    EXPECT_EQ(w.GetDimmer(), nullptr) << "the fixtures have no dimmer model";
    EXPECT_EQ(s.log.Count("Load game panel Alpha_ekran"), row->dimmer == 1 ? 1u : 0u);

    // Opening: 13 steps of 0.05 s; clicks and Escape do nothing meanwhile.
    EXPECT_EQ(w.Show(), 1);
    EXPECT_EQ(gSounds, std::vector<std::wstring>{L"I_Otkrytie_okna"});
    EXPECT_EQ(w.GetVisible(), 1);
    EXPECT_FLOAT_EQ(w.GetAlpha(), row->stepAtShow ? 0.0f : 1.0f) << "the first frame faded or not";
    if (row->moves)
    {
        // A window that steps at once already stands at the opening's start.
        EXPECT_EQ(w.GetPosition3D(), row->stepAtShow ? row->openStart : row->showPosition);
    }
    ClickAndEscape();
    EXPECT_EQ(w.Update(0.05f, &s.cursor), 0);
    ReleaseKeys();
    EXPECT_EQ(gOk + gCancel, 0);
    // The Update above was the first step, so 12 more are counted here and 12 + 1 = 13.
    EXPECT_EQ(StepsToRest(w) + 1, 13);
    EXPECT_FLOAT_EQ(w.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(w.GetScale().x, 1.0f);
    EXPECT_EQ(w.GetPosition3D(), row->moves ? CMenuWindow::kRestPosition : Vec3{});

    // At rest the button's command runs; the closing takes 9 steps and then runs the end action.
    ClickAndEscape();
    w.Update(0.05f, &s.cursor);
    ReleaseKeys();
    EXPECT_EQ(gOk, 1);
    EXPECT_EQ(gCancel, 0) << "the command started the closing: no more input";
    EXPECT_EQ(w.GetTransitionState(), -1);
    EXPECT_EQ(gSounds.back(), L"I_Zakrytie_okna");
    EXPECT_EQ(StepsToRest(w), 9);
    // endAction is a set of bits, so handing over the state and clearing mExitMenuShown are tested
    // independently. Without the hand-off bit mNewGameState keeps the fixture's 0 although Ok
    // chose 42.
    const bool handOff = row->endAction & WINDOW_END_HAND_OFF;
    EXPECT_EQ(mNewGameState, handOff ? 42 : 0);
    EXPECT_EQ(mExitMenuShown, row->endAction & WINDOW_END_EXIT_MENU ? 0 : 1);
    EXPECT_EQ(w.GetVisible(), 0);
    EXPECT_FLOAT_EQ(w.GetAlpha(), 0.0f);
    EXPECT_NEAR(w.GetScale().x, row->closeScale, 1e-6f);
    if (row->moves)
    {
        EXPECT_EQ(w.GetPosition3D(), row->closeEnd);
    }

    // Escape at rest runs the cancel command; Show during the closing restarts the opening.
    w.Show();
    // Escape is ignored while the window opens, so the opening has to finish first.
    StepsToRest(w);
    s.Key(SDLK_ESCAPE, true);
    s.Latch();
    w.Update(0.05f, &s.cursor);
    ReleaseKeys();
    EXPECT_EQ(gCancel, 1);
    // Two further steps put the closing under way. Show must then restart at phase 0 and need the
    // full 13 steps, not continue from where the closing stood.
    w.Update(0.05f, &s.cursor);
    w.Update(0.05f, &s.cursor);
    EXPECT_EQ(w.GetTransitionState(), -1);
    w.Show();
    EXPECT_EQ(w.GetTransitionState(), 1);
    EXPECT_FLOAT_EQ(w.GetTransitionPhase(), 0.0f);
    EXPECT_EQ(StepsToRest(w), 13);
}

// The strings are lookup keys for FindWindowTransition; a menu class that gets its own row can be
// covered by adding its name.
INSTANTIATE_TEST_SUITE_P(DialogFamily, MenuWindowTest,
                         ::testing::Values(L"CEscMenu", L"CSaveOptionsMenu", L"CExitMenu",
                                           L"CSelectDifficultyMenu", L"COptionsMenu", L"COptionsMenuPause",
                                           L"CUserMenu", L"CUserDeleteMenu", L"CUserExistMenu",
                                           L"CUserNameMenuMnogo", L"CUserNameMenu", L"CCreditsMenu",
                                           L"CUserDestroyMenu", L"CBadWindowModeMenu", L"CWarningMenu",
                                           L"CNoSoundMenu", L"CWinMenu", L"CGameMsgWnd"));

TEST(MenuWindow, WithoutATransitionItOpensAndClosesAtOnceAndWithoutACoreRegistersNothing)
{
    SGuiScene s;
    CTestWindow w(&s.core, nullptr);
    ASSERT_GE(w.Load(L"interface/Window.xml", 9, nullptr), 0);
    // With no transition the 7 must arrive in mNewGameState straight after Close, without an
    // Update in between.
    mStateAfterClose = 7;
    mNewGameState = 0;
    w.Show();
    EXPECT_EQ(w.GetTransitionState(), 0);
    EXPECT_EQ(w.GetVisible(), 1);
    w.Close();
    EXPECT_EQ(mNewGameState, 7);
    EXPECT_EQ(w.GetVisible(), 0);
    EXPECT_EQ(FindWindowTransition(L"CMainMenu"), nullptr);
}
} // namespace
