// The first level: its gated steps against a recording hint window, the hint button's step, the
// tutorial switch, and the difficulty choice asked once per visit while the profile has none.
#include "src/puzzles/Level_1.h"

#include "src/interface/SelectDifficultyMenu.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/TutorialFixture.h"

#include <cmath>

namespace
{
using merrow::test::STutorialStep;

// Counts each call and then forwards to the real Show, so the level gets the menu's normal result
// while the tests can see how often it was asked for.
class CCountingDifficultyMenu : public CSelectDifficultyMenu
{
public:
    CCountingDifficultyMenu() : CSelectDifficultyMenu(mGameCore, nullptr) {}
    int Show() override
    {
        ++shows;
        return CSelectDifficultyMenu::Show();
    }
    int shows = 0;
};

// Opens an empty first level while the shared difficulty menu pointer aims at the counting menu.
// The swap comes before the level is opened and lasts for the whole test.
class FirstLevel : public merrow::test::TutorialFixture
{
protected:
    FirstLevel()
    {
        mSaved = mSelectDifficultyMenu;
        mSelectDifficultyMenu = &menu;
        level = &OpenEmpty<CLevel_1>("Level", "Back_1");
    }
    // The pointer goes back here because the destructor body runs before the member menu is
    // destroyed; otherwise the shared pointer would dangle into the next test.
    ~FirstLevel() override { mSelectDifficultyMenu = mSaved; }

    CCountingDifficultyMenu menu;
    merrow::test::TTutorial<CLevel_1>* level = nullptr;

private:
    CSelectDifficultyMenu* mSaved = nullptr;
};

TEST_F(FirstLevel, EachMessageLetsOnlyItsObjectThroughUntilItsStepIsDone)
{
    // Each row gives an action, the expected answer, the hint's name and whether that hint still
    // gates afterwards. For example, mc_T_B1_key gets 0 while HintDoor gates and 1 once
    // del_mouse_B1Door has ended that step.
    Play(*level, {
                     {L"a_hint_Door", 0, L"HintDoor", true},
                     {L"mc_T_B1_key", 0, L"HintDoor", true},
                     {L"del_find_Key", 0, L"HintDoor", true},
                     {L"mm_TM_B1Door", 1, L"HintDoor", true},
                     {L"del_mouse_B1Door", 1, L"HintDoor", false},
                     {L"mc_T_B1_key", 1, L"HintDoor", false},
                     {L"a_hint_Man", 0, L"HintDialog_Tutorial", true},
                     {L"mc_TL_B1Man", 1, L"HintDialog_Tutorial", true},
                     {L"DEL_LUPA_B1MAN", 1, L"HintDialog_Tutorial", false},
                     {L"a_hint_Region", 0, L"HintRegion", true},
                     {L"mc_portal_Back_2", 0, L"HintRegion", true},
                     {L"mc_region_B1R1", 1, L"HintRegion", false},
                 });
    // These values belong to the last message, HintRegion. The count of 3 matches the three a_hint
    // rows, so refused actions do not show the window again.
    EXPECT_FLOAT_EQ(window->at.x, 90.0f);
    EXPECT_FLOAT_EQ(window->at.z, -80.0f);
    EXPECT_EQ(window->lastSide, 2);
    EXPECT_EQ(window->lastVertical, 8);
    EXPECT_EQ(window->shows, 3);
}

TEST_F(FirstLevel, TheHintButtonsMessageRefusesEverythingUntilTheButtonIsUsed)
{
    Play(*level, {
                     {L"a_hint_Hint", 0, L"HintHint", true},
                     {L"mc_TM_B1Door", 0, L"HintHint", true},
                     {L"a_click_hint", 0, L"HintHint", true},
                     {L"a_end_HintHint", 1, L"HintHint", false},
                     {L"mc_TM_B1Door", 1, L"HintHint", false},
                 });
    // Even a_click_hint is refused above; a_end_HintHint is what releases the gate, and the level
    // must have run its follow-up action exactly once by then.
    EXPECT_EQ(level->Runs(L"a_done_HintHint"), 1);
    // At 4:3 the lower edge is the design area's.
    EXPECT_FLOAT_EQ(window->at.z, -307.0f);
    EXPECT_EQ(window->lastSide, 2);
}

TEST_F(FirstLevel, WithTheTutorialOffNothingIsShownAndNothingRefused)
{
    mCurrentProfile.ShowTutorial = 0;
    // With the tutorial off ShowHint reports 0, yet a_hint_Door answers 1 below, where it answers
    // 0 with the tutorial on.
    EXPECT_EQ(level->ShowHint(L"HintDoor"), 0);
    Play(*level, {
                     {L"a_hint_Door", 1, L"", false},
                     {L"mc_T_B1_key", 1, L"", false},
                     {L"a_hint_Hint", 1, L"", false},
                     {L"mc_T_B1_key", 1, L"", false},
                 });
    EXPECT_EQ(window->shows, 0);
    EXPECT_EQ(level->OnAction(L"mc_T_B1_key", ACTION_RUN_QUERY), 1);
}

TEST_F(FirstLevel, WithoutAHintWindowTheMessageIsQueuedAndGatesStill)
{
    // Only the level's pointer is cleared. The recording window still exists, so its count can
    // prove that nothing was shown while the key is still refused.
    mHintMenu = nullptr;
    Start();
    EXPECT_EQ(level->OnAction(L"a_hint_Door", ACTION_RUN_NORMAL), 0);
    EXPECT_EQ(level->GetFrontEvent(), BACK_EVENT_HINT_WINDOW);
    EXPECT_EQ(level->OnAction(L"mc_T_B1_key", ACTION_RUN_NORMAL), 0);
    EXPECT_EQ(window->shows, 0);
}

TEST_F(FirstLevel, TheDifficultyIsAskedOncePerVisitAfterATenthOfASecond)
{
    // 0.05 s is short of the tenth; the next frame brings the total to 0.11 s and triggers the
    // menu.
    Frame(0.05f);
    EXPECT_EQ(menu.shows, 0);
    Frame(0.06f);
    EXPECT_EQ(menu.shows, 1);
    Wait(6.0f);
    EXPECT_EQ(menu.shows, 1) << "asked twice in one visit";
    // Only about 6.11 s have passed, so the 10 is not plain elapsed time.
    EXPECT_FLOAT_EQ(level->GetStartTimer(), 10.0f);
    // Entering again asks again while none is chosen; a chosen one is never asked for.
    LeaveAndReturn();
    Wait(0.2f);
    EXPECT_EQ(menu.shows, 2);
    // With a difficulty set, a full second on the next visit leaves the count at 2.
    mCurrentProfile.Difficulty = 1;
    LeaveAndReturn();
    Wait(1.0f);
    EXPECT_EQ(menu.shows, 2);
}

} // namespace

namespace
{
// Kept apart from FirstLevel because that fixture's constructor already opens an empty level,
// while this test loads the sample's rooms.
class FirstLevelSample : public merrow::test::TutorialFixture
{
};

// The sample's rooms carry the objects the tutorial points at (the man, the door, the cupboard's
// close-up), and the factory gives them their classes: the door's message holds the player to the
// cupboard's door until it is opened.
TEST_F(FirstLevelSample, TheSampleRoomsHoldTheTutorialsObjects)
{
    UseSampleGame();
    // The factory returns a raw pointer, so it is wrapped at once and ownership moves into Adopt;
    // the cast below confirms which class the file name selected.
    auto& level = Adopt(std::unique_ptr<CBaseLevel>(CreateLevelByFile(L"Back_1.xml")), "Level", "Back_1.xml");
    ASSERT_NE(dynamic_cast<CLevel_1*>(&level), nullptr);
    for (const wchar_t* hit : {L"TM_B1Door", L"TL_B1Man", L"TR_B1R1"})
        EXPECT_GE(level.IndexByTriangleName(hit), 0) << Narrow(hit);
    Start();
    EXPECT_EQ(level.OnAction(L"a_hint_Door", ACTION_RUN_NORMAL), 0);
    EXPECT_EQ(level.OnAction(L"mc_T_B1_key", ACTION_RUN_NORMAL), 0);
    EXPECT_EQ(level.OnAction(L"del_mouse_B1Door", ACTION_RUN_NORMAL), 1);
    // The fixture has a hint window, so no hint event may be left waiting at the front, unlike the
    // case with no window.
    EXPECT_NE(level.GetFrontEvent(), BACK_EVENT_HINT_WINDOW);

    auto& second =
        Adopt(std::unique_ptr<CBaseLevel>(CreateLevelByFile(L"Back_2.xml")), "Level", "Back_2.xml");
    // The second room is only loaded, not started: an index of 0 or more shows that the object
    // exists.
    EXPECT_GE(second.IndexByTriangleName(L"TH_B2"), 0);
}
} // namespace
