// The combination lock in the sample story, in process: from Back_2 the lockbox opens it, its keys
// come alive by the scripts, enter refuses before the note is read, and after it the code opens the
// lock and shows the gem.
#include "engine/file/IniStore.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/MainMenu.h"
#include "src/interface/PlayMenu.h"
#include "src/interface/SelectDifficultyMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/puzzles/Region_55_2.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/Game.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"
#include "tests/engine/platform/PlatformTestEvents.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/LogFiles.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

class LockInStory : public ::testing::Test
{
protected:
    LockInStory()
    {
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mGameRoot, fs::copy_options::recursive);
        fs::create_directories(mDir / "user");
        merrow::test::StartShellOn(mCore, mGameRoot, mDir / "user");
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 1;
        CUserProfiles((mDir / "user").string()).SaveUser(player);
        qelfile::CIniStore((mDir / "user" / "game.ini").string())
            .SetString(L"Game", L"PlayerName", L"Tester");
        // The pointer the application would give: a detached input system fed here, and the cursor.
        mCore.GetInput()->Init(nullptr);
        mInputSys = mCore.GetInput();
        mCursor.Load(L"Cursors\\Cursors.xml");
        mMouseCursor = &mCursor;
    }
    ~LockInStory() override
    {
        if (mGame)
        {
            mGame->Release();
            delete mGame;
        }
        mMouseCursor = nullptr;
        mInputSys = nullptr;
        merrow::test::EndShellStartUp();
    }
    void Frame()
    {
        mCore.GetInput()->Update();
        ASSERT_NE(mGame->Update(0.016f), 0) << mLog.Text();
        mGame->Render();
    }
    static bool Playing()
    {
        CBaseEpisod* episode = mLogic ? mLogic->GetEpisod() : nullptr;
        return mGameState == GS_IN_GAME && episode && episode->GetMode() == EPISOD_MODE_PLAY &&
               episode->GetCurrentBack();
    }
    void PlayToBack2()
    {
        mGame = new CGame();
        ASSERT_TRUE(mGame->Init(&mCore));
        ASSERT_EQ(mGame->Start(), 1) << mLog.Text();
        merrow::test::FramesToMainMenu([&] { Frame(); });
        // No tutorial's messages in the way.
        mCurrentProfile.ShowTutorial = 0;
        qelgame::CGUIBaseObject* play = mMainMenu->GetChild(L"B_play");
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(qelgame::CScriptFunctions().RunCommand(play->GetCommand().c_str(), play, -1));
        mNewGameState = GS_IN_GAME;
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
        for (int i = 0; i < 300 && !(Playing() && Level()->GetName() == std::wstring(L"Back_2.xml")); ++i)
            Frame();
        ASSERT_EQ(std::wstring(Level()->GetName()), L"Back_2.xml");
        // Past the first visit's tip.
        for (int i = 0; i < 120; ++i)
            Frame();
    }
    static CBaseLevel* Level() { return mLogic->GetEpisod()->GetCurrentBack(); }

    // A click at a scene point of the 1024 x 768 design area: press in one frame, release in the next.
    void ClickAt(float x, float z)
    {
        const int px = static_cast<int>(x + 512.0f), py = static_cast<int>(384.0f - z);
        mCore.GetInput()->HandleEvent(merrow::test::MotionEvent(px, py));
        Frame();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        {
            mCore.GetInput()->HandleEvent(merrow::test::ButtonEvent(type, SDL_BUTTON_LEFT, px, py));
            Frame();
        }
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

    merrow::test::TempDir mDir;
    fs::path mGameRoot = mDir / "game";
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    qelgame::CMouseCursor mCursor{&mCore};
    CGame* mGame = nullptr;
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

    // The lock's models, sounds and scripts are all there: nothing complains but the sample's
    // stand-in animations.
    const char* const standIns[] = {"error: Load object CSimpleFrameAnim name = S_B1_clock",
                                    "error: Load object anim 3d name = S_B2_bird"};
    std::string complaints;
    for (const std::string& c : merrow::test::Complaints(mLog.Text()))
        if (std::none_of(std::begin(standIns), std::end(standIns),
                         [&](const char* s) { return c.rfind(s, 0) == 0; }))
            complaints += "\n  " + c;
    EXPECT_TRUE(complaints.empty()) << complaints;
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
