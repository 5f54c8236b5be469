// The press-code locks, the grapes and the wires in the sample's bonus chapter, in process: the
// hall's plaques open them, the notes teach the locks and the grapes their orders, the panel's skip
// reaches only the lock open over the hall, and the levels return to the hall.
#include "src/interface/GamePanel.h"
#include "src/puzzles/Level_42MG1.h"
#include "src/puzzles/Level_47_MG_2.h"
#include "src/puzzles/Region_30_2.h"
#include "src/puzzles/Region_45_1.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
// The plaques on the hall's board (indexes of tools/make_sample_scenes.py's HALL_SCENES).
constexpr int kPlaque30 = 38;
constexpr int kPlaque45 = 42;
constexpr int kPlaque42 = 32;
constexpr int kPlaque47 = 33;
// An open region stands 50 units up the screen; its note.
constexpr float kRegionNote[] = {0.0f, 170.0f};

class BonusHallPuzzles : public merrow::test::StoryFixture
{
protected:
    BonusHallPuzzles() : StoryFixture(BonusPlayer()) {}
    void AwaitScene(const wchar_t* name) { ASSERT_TRUE(WaitForScene(name, 400)) << mLog.Text(); }
};
} // namespace

TEST_F(BonusHallPuzzles, TheNotesTeachTheLocksAndTheSkipReachesOnlyTheOpenOne)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    auto* panel = OpenRegionByPlaque<CRegion_30_2>(kPlaque30);
    ASSERT_NE(panel, nullptr) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_MINIGAME);
    EXPECT_EQ(panel->IsCodeKnown(), 0);
    // A press before the note: the hint, and the row comes up again.
    ClickAt(-165.0f, 10.0f);
    EXPECT_EQ(panel->Code().Entered().size(), 1u);
    Frames(40);
    EXPECT_TRUE(panel->Code().Entered().empty());
    // The note teaches the order at once.
    ClickAt(kRegionNote[0], kRegionNote[1]);
    Frames(10);
    EXPECT_EQ(panel->IsCodeKnown(), 1) << mLog.Text();
    for (int b : CRegion_30_2::kCode)
        ClickAt(-165.0f + 110.0f * static_cast<float>(b), 10.0f);
    Frames(40);
    EXPECT_EQ(Task(L"test_dont_win_game_b30r2"), 3) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
    CloseRegion();
    ASSERT_FALSE(HasFatalFailure());

    // The piano: the panel's skip (what its click runs) plays the tune; the closed panel hears it and
    // stays as it is.
    auto* piano = OpenRegionByPlaque<CRegion_45_1>(kPlaque45);
    ASSERT_NE(piano, nullptr) << mLog.Text();
    EXPECT_EQ(Task(L"b45r1_shown"), 1);
    EXPECT_EQ(Task(L"b30r2_shown"), 3);
    Episode()->RunCurrentBackAction(L"a_skip", 0, nullptr, -1);
    Frames(5);
    EXPECT_EQ(piano->IsSkipping(), 1) << mLog.Text();
    Frames(120);
    EXPECT_EQ(Task(L"test_dont_win_game_b45r1"), 3) << mLog.Text();
    EXPECT_EQ(Task(L"test_dont_win_game_b30r2"), 3);
    CloseRegion();
    ASSERT_FALSE(HasFatalFailure());

    // Solved locks stay dead when opened again.
    panel = OpenRegionByPlaque<CRegion_30_2>(kPlaque30);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->IsPlaying(), 0);
    CloseRegion();
    EXPECT_EQ(AllComplaints(), "");
}

TEST_F(BonusHallPuzzles, TheLevelsAreReachedByTheirPlaquesAndReturnToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    // The grapes: live just after the start, taught by the note, won by the pattern.
    ClickPlaque(kPlaque42);
    AwaitScene(L"Back_42MG1.xml");
    ASSERT_FALSE(HasFatalFailure());
    Frames(60);
    auto* grapes = dynamic_cast<CLevel_42MG1*>(Level());
    ASSERT_NE(grapes, nullptr);
    EXPECT_EQ(grapes->IsActive(), 1);
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_MINIGAME);
    ClickAt(330.0f, 200.0f);
    Frames(10);
    EXPECT_EQ(grapes->IsPatternKnown(), 1) << mLog.Text();
    EXPECT_EQ(grapes->IsActive(), 1);
    // Grapes 1 3 4 7 9 of the bunch (rows of 4, 3, 2, 1).
    const float at[][2] = {{-135, 180}, {45, 180}, {135, 180}, {90, 95}, {45, 10}};
    for (const auto& p : at)
        ClickAt(p[0], p[1]);
    EXPECT_EQ(grapes->IsActive(), 0);
    AwaitScene(L"Back_10.xml");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
    Frames(60);

    // The wires: the arrow leaves without winning, the skip joins them all and the completion
    // returns to the hall.
    ClickPlaque(kPlaque47);
    AwaitScene(L"Back_47_MG_2.xml");
    ASSERT_FALSE(HasFatalFailure());
    Frames(60);
    ClickAt(-300.0f, 250.0f);
    ClickAt(300.0f, 94.0f);
    auto* wires = dynamic_cast<CLevel_47_MG_2*>(Level());
    ASSERT_NE(wires, nullptr);
    EXPECT_EQ(wires->GetJoined(), 1);
    ClickAt(460.0f, -100.0f);
    AwaitScene(L"Back_10.xml");
    ASSERT_FALSE(HasFatalFailure());
    Frames(60);
    ClickPlaque(kPlaque47);
    AwaitScene(L"Back_47_MG_2.xml");
    ASSERT_FALSE(HasFatalFailure());
    Frames(60);
    EXPECT_EQ(wires->GetJoined(), 1);
    Episode()->RunCurrentBackAction(L"a_skip", 0, nullptr, -1);
    Frames(5);
    EXPECT_EQ(wires->GetJoined(), 10);
    EXPECT_EQ(wires->IsActive(), 0);
    AwaitScene(L"Back_10.xml");
    EXPECT_EQ(AllComplaints(), "");
}
