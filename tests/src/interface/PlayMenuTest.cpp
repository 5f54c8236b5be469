/*
 * Plays through the window that starts a story line and the warning that guards against losing
 * progress in the other line. The profile's StoryRoute decides which of the two a story button
 * leads to. Only the play window is updated by the tests: while the warning is visible it gets its
 * input and time through that update, found by way of mWarningMenu. Results are read from the game
 * state, the current profile and the visibility of the windows. Further tests cover a locked bonus
 * and the timing of the window's fade.
 */
#include "src/interface/PlayMenu.h"

#include "src/interface/WarningMenu.h"
#include "tests/src/interface/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::SMenuWorld;

// Click points in world units, x then z. The tables below also compare these arrays by address to
// tell which button a row uses.
constexpr float kB1[] = {-80, 40};
constexpr float kB2[] = {-80, 0};
constexpr float kB3[] = {-80, -40};
constexpr float kYes[] = {-60, -60};
constexpr float kNo[] = {60, -60};

class PlayMenuTest : public ::testing::Test
{
protected:
    PlayMenuTest()
    {
        EXPECT_GE(play.Load(L"interface/PlayMenu.xml", 9, nullptr), 0) << world.s.log.Text();
        EXPECT_GE(warning.Load(L"interface/WarningMenu.xml", 9, nullptr), 0) << world.s.log.Text();
        mWarningMenu = &warning;
        mCurrentProfile.Name = L"Tester";
        // Unlocks the second story button, which is disabled while this is 0.
        mCurrentProfile.BonusOpen = 1;
    }
    ~PlayMenuTest() override { mWarningMenu = nullptr; }
    // Opens the play window for a profile in the middle of a story line and lets it rest.
    void Open(int route)
    {
        mCurrentProfile.StoryRoute = route;
        // A step and one item stand for progress made. Starting a line afresh replaces the step
        // and empties Predmets, which is what ProgressReset looks for.
        mCurrentProfile.NameStep = L"Step_002";
        mCurrentProfile.AddPredmet(L"Key", 1);
        play.Show();
        // The opening takes 13 frames, so 20 is enough and still ends the loop if the window does
        // not come to rest.
        for (int i = 0; i < 20 && play.GetState() != 0; ++i)
            Frame();
    }
    void Frame()
    {
        world.Idle();
        // The warning is deliberately not updated here; it has to receive its frames from the play
        // window.
        play.Update(0.05f, &world.s.cursor);
    }
    void Click(const float* at)
    {
        world.Click(at[0], at[1]);
        play.Update(0.05f, &world.s.cursor);
    }
    qelgame::CGUIBaseObject& Child(const wchar_t* name) { return *play.GetChild(name); }
    bool ProgressReset() const { return mCurrentProfile.Predmets.empty(); }

    // Declared first because its constructor resets the global profile and the menus are built
    // with the address of its core.
    SMenuWorld world;
    CPlayMenu play{&world.s.core, nullptr};
    CWarningMenu warning{&world.s.core, nullptr};
};

TEST_F(PlayMenuTest, EachStoryButtonStartsPlayOrAsksTheWarningByTheStoryInProgress)
{
    // Route, button and the expected outcome. Route 1 with B1 or 2 with B2 continues at Step_002;
    // the crossed pairs only raise the warning. From route 0, B1 takes route 1 and keeps the
    // progress, while B2 takes route 2, clears it and starts at Step_004.
    struct SCase
    {
        int route;
        const float* button;
        bool warns;
        int routeAfter;
        const wchar_t* step;
        bool reset;
    };
    const SCase cases[] = {
        {0, kB1, false, 1, L"Step_002", false}, {1, kB1, false, 1, L"Step_002", false},
        {2, kB1, true, 2, L"Step_002", false},  {0, kB2, false, 2, L"Step_004", true},
        {1, kB2, true, 1, L"Step_002", false},  {2, kB2, false, 2, L"Step_002", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "route " << c.route << (c.button == kB1 ? ", B1" : ", B2"));
        // A row that warns leaves the warning open, and it would then take the clicks of the next
        // row.
        warning.SetVisible(0);
        // A row that warns must leave this value untouched, since nothing is decided until the
        // warning is answered.
        mNewGameState = mGameState = GS_MAIN_MENU;
        Open(c.route);
        Click(c.button);
        EXPECT_EQ(warning.GetVisible(), c.warns ? 1 : 0);
        EXPECT_EQ(mNewGameState, c.warns ? GS_MAIN_MENU : GS_IN_GAME);
        EXPECT_EQ(mCurrentProfile.StoryRoute, c.routeAfter);
        EXPECT_EQ(mCurrentProfile.NameStep, c.step);
        EXPECT_EQ(ProgressReset(), c.reset);
        EXPECT_EQ(play.GetVisible(), 1) << "the play window stays until play begins";
    }
}

TEST_F(PlayMenuTest, TheWarningStartsTheOtherLineAfreshOnYesAndChangesNothingOnNo)
{
    // Yes switches to the other line and clears the progress: from 1 to 2 at Step_004, from 2 to 1
    // with an empty step. No keeps route, step and items.
    struct SCase
    {
        int route;
        const float* answer;
        int routeAfter;
        const wchar_t* step;
    };
    const SCase cases[] = {
        {1, kYes, 2, L"Step_004"},
        {2, kYes, 1, L""},
        {1, kNo, 1, L"Step_002"},
        {2, kNo, 2, L"Step_002"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "route " << c.route << (c.answer == kYes ? ", yes" : ", no"));
        mNewGameState = mGameState = GS_MAIN_MENU;
        Open(c.route);
        // Picks the button of the line that is not in progress, the one that raises the warning.
        Click(c.route == 1 ? kB2 : kB1);
        ASSERT_EQ(warning.GetVisible(), 1);
        EXPECT_EQ(warning.GetChild(L"Text1")->GetVisible(), c.route == 1 ? 1 : 0);
        EXPECT_EQ(warning.GetChild(L"Text2")->GetVisible(), c.route == 1 ? 0 : 1);
        // The warning takes the play window's update: B3 under it is not the play window's now.
        for (int i = 0; i < 13; ++i)
            Frame();
        // The 13 frames above opened the warning; before it rests it would ignore the answer.
        ASSERT_EQ(warning.GetTransitionState(), 0);
        // With no warning in front, this click would start closing the play window and its state
        // would become -1.
        Click(kB3);
        EXPECT_EQ(play.GetState(), 0);
        // Overwritten so that the main menu state expected after No must come from the hand-over
        // and not from the setup.
        mNewGameState = -1;
        Click(c.answer);
        for (int i = 0; i < 9; ++i)
            Frame();
        EXPECT_EQ(warning.GetVisible(), 0);
        const bool yes = c.answer == kYes;
        EXPECT_EQ(mNewGameState, yes ? GS_IN_GAME : GS_MAIN_MENU) << "No hands back the unchanged state";
        EXPECT_EQ(mCurrentProfile.StoryRoute, c.routeAfter);
        EXPECT_EQ(mCurrentProfile.NameStep, c.step);
        EXPECT_EQ(ProgressReset(), yes);
    }
}

TEST_F(PlayMenuTest, ALockedBonusDisablesItsButtonAndShowsItsCaptionFaded)
{
    // With the bonus locked, one caption is swapped for another at alpha 0.55 and the image is
    // hidden.
    mCurrentProfile.BonusOpen = 0;
    Open(0);
    EXPECT_EQ(Child(L"B2").IsEnabled(), 0);
    EXPECT_EQ(Child(L"Bonus_image_def").GetVisible(), 0);
    EXPECT_EQ(Child(L"L_igratBonus").GetVisible(), 0);
    EXPECT_EQ(Child(L"L_igratBonus_dis").GetVisible(), 1);
    EXPECT_FLOAT_EQ(Child(L"L_igratBonus_dis").GetAlpha(), 0.55f);
    // Set just before the click, so a start of play through the disabled button would be noticed.
    mNewGameState = GS_MAIN_MENU;
    Click(kB2);
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_EQ(warning.GetVisible(), 0);

    // The window is shown again without having been closed; Show must read the flag anew and undo
    // all of the locked look.
    mCurrentProfile.BonusOpen = 1;
    Open(0);
    EXPECT_EQ(Child(L"B2").IsEnabled(), 1);
    EXPECT_EQ(Child(L"Bonus_image_def").GetVisible(), 1);
    EXPECT_EQ(Child(L"L_igratBonus").GetVisible(), 1);
    EXPECT_EQ(Child(L"L_igratBonus_dis").GetVisible(), 0);
}

TEST_F(PlayMenuTest, TheWindowFadesWithoutScalingAndTheCompletionEffectShowsOnce)
{
    // A count of 1 triggers the effect, and showing it raises the count to 2, which is how the
    // second Show below knows to leave it out.
    mCurrentProfile.StoryCompletions = 1;
    play.Show();
    EXPECT_EQ(merrow::test::gMenuSounds.back(), L"I_Otkrytie_okna");
    EXPECT_FLOAT_EQ(play.GetAlpha(), 0.0f) << "the first frame is faded";
    EXPECT_TRUE(play.IsEffectShown());
    EXPECT_EQ(mCurrentProfile.StoryCompletions, 2);
    int steps = 0;
    for (; play.GetState() != 0 && steps < 50; ++steps)
        Frame();
    // The same step counts as the other menu windows: 13 to open and, below, 9 to close.
    EXPECT_EQ(steps, 13);
    EXPECT_FLOAT_EQ(play.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(play.GetScale().x, 1.0f);

    Click(kB3);
    EXPECT_EQ(play.GetState(), -1);
    EXPECT_EQ(merrow::test::gMenuSounds.back(), L"I_Zakrytie_okna");
    for (steps = 0; play.GetState() != 0 && steps < 50; ++steps)
    {
        // Checked before each closing frame, since this window fades while its scale stays at 1.
        EXPECT_FLOAT_EQ(play.GetScale().x, 1.0f);
        Frame();
    }
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(play.GetVisible(), 0);

    play.Show();
    EXPECT_FALSE(play.IsEffectShown()) << "only on the first visit";
    EXPECT_EQ(mCurrentProfile.StoryCompletions, 2);
}
} // namespace
