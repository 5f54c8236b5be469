// The combination lock in the sample story, in process: from Back_2 the lockbox opens it, its keys
// come alive by the scripts, enter refuses before the note is read, and after it the code opens the
// lock and shows the gem.
#include "src/interface/GamePanel.h"
#include "src/interface/SelectDifficultyMenu.h"
#include "src/puzzles/Region_55_2.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
class LockInStory : public merrow::test::StoryFixture
{
protected:
    LockInStory() : StoryFixture(MainPlayer()) {}
    void PlayToBack2()
    {
        StartAndPlay();
        ASSERT_FALSE(HasFatalFailure());
        // No tutorial's messages in the way.
        mCurrentProfile.ShowTutorial = 0;
        for (int i = 0; i < 625 && !Playing(); ++i)
            Frame();
        ASSERT_TRUE(Playing()) << mLog.Text();
        // The first room asks for a difficulty; this player leaves it unchosen.
        for (int i = 0; i < 30; ++i)
            Frame();
        ASSERT_NE(mSelectDifficultyMenu, nullptr);
        EXPECT_TRUE(mSelectDifficultyMenu->GetVisible());
        mSelectDifficultyMenu->SetVisible(0);
        mLogic->GetEpisod()->RunAction(L"a_open_back_Back_2", 0, nullptr, -1);
        ASSERT_TRUE(WaitForScene(L"Back_2.xml", 300)) << mLog.Text();
        // Past the first visit's tip.
        for (int i = 0; i < 120; ++i)
            Frame();
    }
    // A key of the sample keypad (rows 1 2 3 / 4 5 6 / 7 8 9 / erase 0 enter); the open region
    // stands 50 units up the screen.
    void Press(int number)
    {
        const int col = (number - 1) % 3, row = (number - 1) / 3;
        ClickAt(-70.0f + 70.0f * col, 40.0f - 70.0f * row + 50.0f);
    }
    void TypeCode()
    {
        for (int d : CRegion_55_2::kCombination)
            Press(d == 0 ? 11 : d);
    }
    CRegion_55_2* OpenLock()
    {
        // The lockbox of Back_2.
        ClickAt(-160.0f, -230.0f);
        for (int i = 0; i < 120; ++i)
            Frame();
        return dynamic_cast<CRegion_55_2*>(Level()->GetOpenRegion());
    }
};
} // namespace

TEST_F(LockInStory, TheLockboxOfBack2OpensTheLockAndTheCodeOpensIt)
{
    PlayToBack2();
    ASSERT_FALSE(HasFatalFailure());
    CRegion_55_2* lock = OpenLock();
    ASSERT_NE(lock, nullptr) << mLog.Text();
    EXPECT_EQ(lock->AreKeysActive(), 1);
    EXPECT_EQ(lock->IsCodeKnown(), 0);

    // Before the note is read: digits enter, enter refuses and clears.
    TypeCode();
    EXPECT_EQ(lock->GetCount(), 6);
    Press(12);
    EXPECT_EQ(lock->GetCount(), 0);
    EXPECT_EQ(lock->AreKeysActive(), 1);

    // The note read (as its find does), the region opened again: the code opens the lock.
    mLogic->GetEpisod()->DeleteSimple(L"find", L"Note");
    lock->RunActionE(L"a_back_start", ACTION_RUN_NORMAL, nullptr, -1);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(lock->IsCodeKnown(), 1);
    TypeCode();
    Press(12);
    EXPECT_EQ(lock->AreKeysActive(), 0);
    EXPECT_TRUE(mLogic->GetEpisod()->IsSimpleOpen(L"find", L"Gem")) << mLog.Text();

    // The lock's models, sounds and scripts are all there: nothing complains.
    EXPECT_EQ(AllComplaints(), "");
}

namespace
{
TEST_F(LockInStory, ThePanelsSkipChargesInTheLockAndOpensIt)
{
    PlayToBack2();
    ASSERT_FALSE(HasFatalFailure());
    CRegion_55_2* lock = OpenLock();
    ASSERT_NE(lock, nullptr) << mLog.Text();
    ClickAt(281.0f, 252.0f);
    for (int i = 0; i < 120; ++i)
        Frame();
    ASSERT_EQ(Level()->GetOpenRegion(), nullptr);
    lock = OpenLock();
    ASSERT_NE(lock, nullptr) << mLog.Text();
    ASSERT_NE(mGamePanel, nullptr);
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_MINIGAME);
    // Without a difficulty the skip charges in a minute of play.
    qelgame::CGUIBaseObject* skip = mGamePanel->GetPanelChild(GP_B_SKIP);
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->GetVisible());
    int frames = 0;
    for (; !skip->GetVisible() && frames < 4000; ++frames)
        Frame();
    // (the lock took about two seconds of it to open)
    EXPECT_NEAR(frames * 0.016f + 2.0f, 60.0f, 1.0f);
    ClickAt(431.0f, -331.0f);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(lock->AreKeysActive(), 0);
    EXPECT_TRUE(mLogic->GetEpisod()->IsSimpleOpen(L"find", L"Gem")) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
}
} // namespace
