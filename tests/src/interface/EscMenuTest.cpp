/*
 * Drives the pause menu and the exit question through their button commands and the Escape key,
 * and checks which game state each one asks for and when. The fixture loads both windows and
 * publishes them through global pointers, which it clears again before the windows die. A round
 * shows a window, settles its opening, triggers it and settles again, because the requested state
 * reaches mNewGameState only at the end of the closing.
 */
#include "src/interface/EscMenu.h"

#include "src/interface/ExitMenu.h"
#include "tests/src/interface/MenuTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using merrow::test::SMenuWorld;

class PauseAndExitTest : public ::testing::Test
{
protected:
    PauseAndExitTest()
    {
        EXPECT_GE(pause.Load(L"interface/Window.xml", 9, nullptr), 0);
        EXPECT_GE(exit.Load(L"interface/Window.xml", 9, nullptr), 0);
        mEscMenu = &pause;
        mExitMenu = &exit;
    }
    ~PauseAndExitTest() override
    {
        mEscMenu = nullptr;
        mExitMenu = nullptr;
    }
    // Picks the window by prefix: a name that does not start with "Esc" goes to the exit menu.
    CMenuWindow& Window(const std::wstring& command)
    {
        return command.starts_with(L"Esc") ? static_cast<CMenuWindow&>(pause) : exit;
    }

    SMenuWorld world;
    CEscMenu pause{&world.s.core, nullptr};
    CExitMenu exit{&world.s.core, nullptr};
};

TEST_F(PauseAndExitTest, EachCommandClosesItsMenuAskingForItsState)
{
    struct SCase
    {
        const wchar_t* command;
        int state;
        // -1 is the value the loop puts there beforehand, so it means the command leaves
        // mReturnState alone.
        int returnState;
    };
    const SCase cases[] = {
        {L"EscBCContinue", GS_CONTINUE_GAME, -1},
        {L"EscBCOptions", GS_OPTIONS, GS_PAUSE},
        {L"EscBCExit", GS_LEAVE_GAME, -1},
        {L"ExitBCYes", GS_QUIT, -1},
        {L"ExitBCNo", GS_IN_GAME, -1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.command);
        CMenuWindow& w = Window(c.command);
        mGameState = GS_IN_GAME;
        mNewGameState = mReturnState = -1;
        mExitMenuShown = 1;
        w.Show();
        world.Settle(w);
        ASSERT_TRUE(SMenuWorld::Run(c.command));
        EXPECT_EQ(mNewGameState, -1) << "handed over when the closing ends";
        EXPECT_EQ(world.Settle(w), 9);
        EXPECT_EQ(mNewGameState, c.state);
        EXPECT_EQ(mReturnState, c.returnState);
        // Closing the exit menu clears the flag, closing the pause menu leaves it at 1.
        EXPECT_EQ(mExitMenuShown, &w == &exit ? 0 : 1);
    }
}

TEST_F(PauseAndExitTest, EscapeAtRestContinuesOrAnswersNoAndDuringTheOpeningDoesNothing)
{
    for (CMenuWindow* w : {static_cast<CMenuWindow*>(&pause), static_cast<CMenuWindow*>(&exit)})
    {
        SCOPED_TRACE(w == &pause ? "pause" : "exit");
        // The exit menu's No returns to mGameState: GS_IN_GAME in the command cases, GS_MAIN_MENU
        // here.
        mGameState = GS_MAIN_MENU;
        mNewGameState = -1;
        w->Show();
        world.Press(*w, SDLK_ESCAPE);
        EXPECT_EQ(w->GetTransitionState(), 1);
        world.Settle(*w);
        world.Press(*w, SDLK_ESCAPE);
        EXPECT_EQ(w->GetTransitionState(), -1);
        world.Settle(*w);
        EXPECT_EQ(mNewGameState, w == &pause ? GS_CONTINUE_GAME : GS_MAIN_MENU);
    }
}

TEST_F(PauseAndExitTest, ResetPositionPutsThePauseMenuBackAtRestAfterItsClosing)
{
    pause.Show();
    world.Settle(pause);
    SMenuWorld::Run(L"EscBCOptions");
    world.Settle(pause);
    ASSERT_EQ(pause.GetVisible(), 0);
    EXPECT_EQ(pause.ResetPosition(), 1);
    EXPECT_EQ(pause.GetTransitionState(), 0);
    EXPECT_EQ(pause.GetVisible(), 1);
    EXPECT_EQ(pause.GetPosition3D(), CMenuWindow::kRestPosition);
    EXPECT_FLOAT_EQ(pause.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(pause.GetScale().x, 1.0f);
    // During an opening it ends the opening at once.
    pause.Show();
    pause.ResetPosition();
    EXPECT_EQ(pause.GetTransitionState(), 0);
    EXPECT_EQ(pause.GetPosition3D(), CMenuWindow::kRestPosition);
}
} // namespace
