// The lift hall in the sample's bonus chapter, in process: a lift is called by its button, ridden up
// (the scene shaking under the ride's clip) and down (the cab breaking loose), each ride leading
// back to the hall, with nothing in the logs.
#include "engine/video/VideoObject3D.h"
#include "src/puzzles/Level_7.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
class LiftHallInStory : public merrow::test::StoryFixture
{
protected:
    LiftHallInStory() : StoryFixture(BonusPlayer()) {}
    CLevel_7* Enter() { return EnterByPlaque<CLevel_7>(5, L"Back_7.xml"); }
    static bool Playing(CLevel_7* lift, const wchar_t* clip)
    {
        auto* video = lift->GetObjectAs<qelgame::CVideoObject3D>(clip);
        return video && !video->IsStopped();
    }
    static int Index(CLevel_7* lift, const wchar_t* model) { return lift->IndexByModelName(model); }
};
} // namespace

TEST_F(LiftHallInStory, ACalledLiftRidesUpOrDownAndLeadsBackToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_7* lift = Enter();
    ASSERT_NE(lift, nullptr) << mLog.Text();
    EXPECT_EQ(lift->HintEntryFor(Index(lift, L"PO_B7Back8")), Index(lift, L"S_KnopkaPush1"));
    // The portal is closed: a click on the doors does nothing.
    ClickAt(-200.0f, 20.0f);
    Seconds(0.3f);
    EXPECT_TRUE(Plays(L"Back_7.xml"));
    EXPECT_EQ(lift->IsShaking(), 0);

    ClickAt(-60.0f, 20.0f);
    Frames(5);
    EXPECT_TRUE(Playing(lift, L"A_lift_up_mini_video")) << "the cab's arrival is not shown";
    Seconds(2.2f);
    EXPECT_EQ(lift->HintEntryFor(Index(lift, L"PO_B7Back8")), Index(lift, L"PO_B7Back8"));
    ClickAt(-200.0f, 20.0f);
    Frames(5);
    EXPECT_EQ(lift->IsShaking(), 1);
    EXPECT_TRUE(Playing(lift, L"A_LiftUp_video"));
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    // Down: the cab breaks loose on the way, and its fall shows in the window.
    lift = Enter();
    ASSERT_NE(lift, nullptr) << mLog.Text();
    EXPECT_EQ(lift->HintEntryFor(Index(lift, L"PO_B7Back8")), Index(lift, L"S_KnopkaPush1"))
        << "the ride closed the lift again for the next visit";
    ClickAt(340.0f, 20.0f);
    Seconds(2.2f);
    ClickAt(200.0f, 20.0f);
    Seconds(1.0f);
    EXPECT_TRUE(Playing(lift, L"A_LiftDown_video"));
    Seconds(1.5f);
    EXPECT_TRUE(Playing(lift, L"A_LiftHell_video"));
    EXPECT_EQ(lift->IsShaking(), 1);
    Seconds(2.0f);
    EXPECT_EQ(lift->IsShaking(), 0);
    EXPECT_TRUE(Playing(lift, L"A_lift_hell_down_mini_video"));
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();

    EXPECT_EQ(AllComplaints(), "");
}
