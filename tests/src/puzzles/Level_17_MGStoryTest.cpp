// The segment path in the sample story, in process: the hall's plaque opens it, the arrow leads back
// without winning (the next visit starts with nothing drawn), the line is drawn by mouse, and the win
// leads back to the hall; so does the skip's scripted drawing. Nothing in the log.
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Level_17_MG.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>
#include <string>

namespace
{
class SegmentPathInStory : public merrow::test::StoryFixture
{
protected:
    SegmentPathInStory() : StoryFixture(BonusPlayer()) {}
    CLevel_17_MG* Enter() { return EnterByPlaque<CLevel_17_MG>(11, L"Back_17_MG.xml"); }
    void PressButton(CLevel_17_MG& path, int k)
    {
        wchar_t hit[16];
        std::swprintf(hit, 16, L"T_Knopka_%.2d", k);
        const auto* trigger = path.GetTriangleObject(hit);
        ASSERT_NE(trigger, nullptr);
        ClickAt(trigger->GetPosition3D().x, trigger->GetPosition3D().z);
    }
    int DrawnCount(const CLevel_17_MG& path) const
    {
        int n = 0;
        for (int s = 0; s < CLevel_17_MG::kSegments; ++s)
            n += path.IsDrawn(s) ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(SegmentPathInStory, ThePlaqueOpensThePathWhichIsDrawnByMouseAndLeadsBack)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_17_MG* path = Enter();
    ASSERT_NE(path, nullptr) << mLog.Text();
    EXPECT_EQ(path->IsGameOn(), 1);
    PressButton(*path, 10);
    PressButton(*path, 2);
    EXPECT_EQ(DrawnCount(*path), 1);
    // The reset wipes it.
    const auto* reset = path->GetTriangleObject(L"TM_B17MGResetSel");
    ASSERT_NE(reset, nullptr);
    ClickAt(reset->GetPosition3D().x, reset->GetPosition3D().z);
    EXPECT_EQ(DrawnCount(*path), 0);
    EXPECT_EQ(path->Selected(), -1);
    PressButton(*path, 9);
    PressButton(*path, 16);
    EXPECT_EQ(DrawnCount(*path), 1);
    // The arrow back to the hall, without winning.
    ClickAt(430.0f, -280.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    path = Enter();
    ASSERT_NE(path, nullptr) << mLog.Text();
    EXPECT_EQ(DrawnCount(*path), 0);
    for (int k : CLevel_17_MG::kAutoSolve)
        PressButton(*path, k);
    EXPECT_EQ(DrawnCount(*path), CLevel_17_MG::kSegments);
    EXPECT_EQ(path->IsGameOn(), 0);
    EXPECT_EQ(path->IsFinalFadeRunning(), 1);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    // The skip: the scripts' timer draws the line step by step and the win leads back again.
    path = Enter();
    ASSERT_NE(path, nullptr) << mLog.Text();
    path->RunAction(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
    Seconds(2.0f);
    EXPECT_GT(DrawnCount(*path), 0);
    EXPECT_LT(DrawnCount(*path), CLevel_17_MG::kSegments);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                         L"B17_MG"),
              1);
    EXPECT_EQ(AllComplaints(), "");
}
