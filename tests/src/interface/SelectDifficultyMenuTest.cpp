/*
 * Runs the two commands of the difficulty window and checks what each leaves in the current
 * profile and the game panel. Every case shows the window, lets it settle, tries Escape, runs the
 * command and settles again until it is hidden. A panel that counts its calls stands in for the
 * real one, and one case runs without it.
 */
#include "src/interface/SelectDifficultyMenu.h"

#include "src/interface/GamePanel.h"
#include "tests/src/interface/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::SMenuWorld;

class CCountingPanel : public CGamePanel
{
public:
    using CGamePanel::CGamePanel;
    void SetRechargeTimes() override
    {
        ++calls;
        // Stores the profile's value at the time of the call, which proves that the difficulty is
        // set before the times are worked out.
        difficulty = mCurrentProfile.Difficulty;
    }
    int calls = 0;
    int difficulty = -1;
};

TEST(SelectDifficultyMenu, EachChoiceSetsDifficultyHintsAndRechargeTimesAndOnlyHides)
{
    struct SCase
    {
        const wchar_t* command;
        bool panel;
        int hintsBefore;
        int difficulty;
        int hints;
    };
    // The hints start at the opposite of the expected value in each case, so a command that left
    // them alone would fail.
    const SCase cases[] = {
        {L"BCasualClick", true, 0, 1, 1},
        {L"BExpertClick", true, 1, 2, 0},
        {L"BCasualClick", false, 0, 1, 1},
    };
    SMenuWorld world;
    CSelectDifficultyMenu w(&world.s.core, nullptr);
    mSelectDifficultyMenu = &w;
    ASSERT_GE(w.Load(L"interface/Window.xml", 9, nullptr), 0);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.command << (c.panel ? "" : " without a panel"));
        CCountingPanel panel(&world.s.core);
        mGamePanel = c.panel ? &panel : nullptr;
        mCurrentProfile.Difficulty = 0;
        mCurrentProfile.ShowTutorial = c.hintsBefore;
        // A marker value in both state globals: any state handed over on closing would replace it.
        mNewGameState = mStateAfterClose = 42;
        w.Show();
        world.Settle(w);
        world.Press(w, SDLK_ESCAPE);
        EXPECT_EQ(w.GetTransitionState(), 0) << "Escape does nothing";
        ASSERT_TRUE(SMenuWorld::Run(c.command));
        EXPECT_EQ(mCurrentProfile.Difficulty, c.difficulty);
        EXPECT_EQ(mCurrentProfile.ShowTutorial, c.hints);
        EXPECT_EQ(panel.calls, c.panel ? 1 : 0);
        if (c.panel)
        {
            EXPECT_EQ(panel.difficulty, c.difficulty) << "the times follow the new difficulty";
        }
        EXPECT_EQ(world.Settle(w), 9);
        EXPECT_EQ(w.GetVisible(), 0);
        EXPECT_EQ(mNewGameState, 42) << "play goes on: no state handed over";
        world.s.TakeDraws();
        w.Render();
        EXPECT_TRUE(world.s.TakeDraws().empty()) << "nothing drawn while hidden";
        // The panel lives for one round of the loop, so the global is cleared before it goes.
        mGamePanel = nullptr;
    }
    mSelectDifficultyMenu = nullptr;
}
} // namespace
