// The hall's puzzle levels in the sample's bonus chapter, in process: the plaque of each opens it,
// its scripts start it, it is played by mouse to its win, and the win leads back to the hall.
#include "src/interface/GamePanel.h"
#include "src/puzzles/Level_08_MG.h"
#include "src/puzzles/Level_39_MG.h"
#include "src/puzzles/Level_5.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
// Plays three puzzle levels through the real story flow: each test goes to the hall, enters one
// level by its plaque, clicks the winning input at fixed screen positions and waits for the hall's
// scene again. The fixture's profile is set before the story starts, and an empty complaint log is
// required at the end.
class BonusPuzzles : public merrow::test::StoryFixture
{
protected:
    BonusPuzzles() : StoryFixture(Player()) {}
    // The bonus chapter after one finished main story.
    static CUserProfile Player()
    {
        CUserProfile player = BonusPlayer();
        player.StoryCompletions = 1;
        return player;
    }
    void WaitFor(const wchar_t* scene) { ASSERT_TRUE(WaitForScene(scene, 900)) << mLog.Text(); }
    template <class T> T* Enter(int plaque, const wchar_t* scene)
    {
        ClickPlaque(plaque);
        // A failed ASSERT inside WaitFor returns only from WaitFor, so this goes on; if another
        // level is up, the cast below gives null and the caller's ASSERT_NE ends the test.
        WaitFor(scene);
        Frames(30);
        return dynamic_cast<T*>(Level());
    }
};
} // namespace

TEST_F(BonusPuzzles, TheRopesPulledInTheBoardsOrderWinAndLeadBackToTheHall)
{
    PlayToTheHall();
    // PlayToTheHall's own fatal failures don't stop the test body, hence this check.
    ASSERT_FALSE(HasFatalFailure());
    CLevel_5* ropes = Enter<CLevel_5>(3, L"Back_5.xml");
    ASSERT_NE(ropes, nullptr) << mLog.Text();
    EXPECT_EQ(ropes->IsRunning(), 1);
    for (int r : CLevel_5::kOrder)
    {
        // Ropes hang 80 units apart from x = -160, so rope 2 is clicked at x = 0.
        ClickAt(-160.0f + 80.0f * static_cast<float>(r), 130.0f);
        // Frames between pulls let the level take in one rope before the next click.
        for (int i = 0; i < 25; ++i)
            Frame();
    }
    EXPECT_EQ(ropes->IsRunning(), 0);
    WaitFor(L"Back_10.xml");
    EXPECT_EQ(AllComplaints(), "");
}

TEST_F(BonusPuzzles, TheStonesLearnThePatternAtTheFirstClickAndCompleteIt)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    CLevel_08_MG* stones = Enter<CLevel_08_MG>(6, L"Back_08_MG.xml");
    ASSERT_NE(stones, nullptr) << mLog.Text();
    EXPECT_EQ(stones->IsActive(), 1);
    EXPECT_EQ(stones->KnowsPattern(), 0);
    // Six stones to a row: stone 8 is column 2, row 1, clicked at (-50, -90).
    auto click = [&](int s)
    { ClickAt(-250.0f + 100.0f * static_cast<float>(s % 6), 60.0f - 150.0f * static_cast<float>(s / 6)); };
    // The first click tells the pattern; the stones know it just after.
    click(1);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(stones->KnowsPattern(), 1);
    EXPECT_EQ(stones->GetState(1), 1);
    // A second click takes back the first, so the loop below starts from a clear board and clicks
    // each pattern stone once.
    click(1);
    for (int s = 0; s < CLevel_08_MG::kStones; ++s)
        if (CLevel_08_MG::kPattern[static_cast<std::size_t>(s)])
            click(s);
    EXPECT_EQ(stones->IsActive(), 0);
    WaitFor(L"Back_10.xml");
    EXPECT_EQ(AllComplaints(), "");
}

TEST_F(BonusPuzzles, TheTwoPicturesEndWithTheFinalEffectAndLeadBackToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    CLevel_39_MG* pictures = Enter<CLevel_39_MG>(30, L"Back_39_MG.xml");
    ASSERT_NE(pictures, nullptr) << mLog.Text();
    EXPECT_EQ(pictures->GetState(), CLevel_39_MG::kPlaying);
    const std::pair<float, float> spots[CLevel_39_MG::kCount] = {
        {-170, 120}, {-90, 130}, {-10, 110},  {80, 125},  {165, 105}, {-150, 40}, {-60, 55},  {30, 30},
        {120, 50},   {180, 10},  {-175, -60}, {-80, -45}, {15, -70},  {100, -50}, {170, -110}};
    // The spots are offsets from the picture's centre at (-240, 30): the first is clicked at
    // (-410, 150).
    for (const auto& [dx, dz] : spots)
        ClickAt(-240.0f + dx, 30.0f + dz);
    EXPECT_EQ(pictures->IsFinished(), 1);
    WaitFor(L"Back_10.xml");
    EXPECT_NE(std::find(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                        L"B39_MG"),
              mCurrentProfile.CompletedMiniGames.end());
    EXPECT_EQ(AllComplaints(), "");
}
