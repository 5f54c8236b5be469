// The hall's puzzle levels in the sample's bonus chapter, in process: the plaque of each opens it,
// its scripts start it, it is played by mouse to its win, and the win leads back to the hall.
#include "engine/file/IniStore.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/MainMenu.h"
#include "src/interface/PlayMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/puzzles/Level_08_MG.h"
#include "src/puzzles/Level_39_MG.h"
#include "src/puzzles/Level_5.h"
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

class BonusPuzzles : public ::testing::Test
{
protected:
    BonusPuzzles()
    {
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mGameRoot, fs::copy_options::recursive);
        fs::create_directories(mDir / "user");
        merrow::test::StartShellOn(mCore, mGameRoot, mDir / "user");
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 2;
        player.BonusOpen = 1;
        player.StoryCompletions = 1;
        player.NameStep = L"Step_004";
        CUserProfiles((mDir / "user").string()).SaveUser(player);
        qelfile::CIniStore((mDir / "user" / "game.ini").string())
            .SetString(L"Game", L"PlayerName", L"Tester");
        // The pointer the application would give: a detached input system fed here, and the cursor.
        mCore.GetInput()->Init(nullptr);
        mInputSys = mCore.GetInput();
        mCursor.Load(L"Cursors\\Cursors.xml");
        mMouseCursor = &mCursor;
    }
    ~BonusPuzzles() override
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
    void PlayToTheHall()
    {
        mGame = new CGame();
        ASSERT_TRUE(mGame->Init(&mCore));
        ASSERT_EQ(mGame->Start(), 1) << mLog.Text();
        merrow::test::FramesToMainMenu([&] { Frame(); });
        qelgame::CGUIBaseObject* play = mMainMenu->GetChild(L"B_play");
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(qelgame::CScriptFunctions().RunCommand(play->GetCommand().c_str(), play, -1));
        mNewGameState = GS_IN_GAME;
        WaitFor(L"Back_10.xml");
        // Past the first visit's tip.
        for (int i = 0; i < 120; ++i)
            Frame();
    }
    void WaitFor(const wchar_t* scene)
    {
        for (int i = 0; i < 900 && !(Playing() && Level()->GetName() == std::wstring(scene)); ++i)
            Frame();
        ASSERT_TRUE(Playing()) << mLog.Text();
        ASSERT_EQ(std::wstring(Level()->GetName()), scene) << mLog.Text();
    }
    // The plaque of a scene on the hall's board (tools/make_sample_scenes.py HALL_SCENES).
    void Plaque(int index)
    {
        ClickAt(-450.0f + 90.0f * static_cast<float>(index % 11),
                340.0f - 40.0f * static_cast<float>(index / 11));
    }
    template <class T> T* Enter(int plaque, const wchar_t* scene)
    {
        Plaque(plaque);
        WaitFor(scene);
        for (int i = 0; i < 30; ++i)
            Frame();
        return dynamic_cast<T*>(Level());
    }
    std::string Complaints() const
    {
        const char* const standIns[] = {"error: Load object CSimpleFrameAnim name = S_B1_clock",
                                        "error: Load object anim 3d name = S_B2_bird"};
        std::string complaints;
        for (const std::string& c : merrow::test::Complaints(mLog.Text()))
            if (std::none_of(std::begin(standIns), std::end(standIns),
                             [&](const char* s) { return c.rfind(s, 0) == 0; }))
                complaints += "\n  " + c;
        return complaints;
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

    merrow::test::TempDir mDir;
    fs::path mGameRoot = mDir / "game";
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    qelgame::CMouseCursor mCursor{&mCore};
    CGame* mGame = nullptr;
};
} // namespace

TEST_F(BonusPuzzles, TheRopesPulledInTheBoardsOrderWinAndLeadBackToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    CLevel_5* ropes = Enter<CLevel_5>(3, L"Back_5.xml");
    ASSERT_NE(ropes, nullptr) << mLog.Text();
    EXPECT_EQ(ropes->IsRunning(), 1);
    for (int r : CLevel_5::kOrder)
    {
        ClickAt(-160.0f + 80.0f * static_cast<float>(r), 130.0f);
        for (int i = 0; i < 25; ++i)
            Frame();
    }
    EXPECT_EQ(ropes->IsRunning(), 0);
    WaitFor(L"Back_10.xml");
    EXPECT_TRUE(Complaints().empty()) << Complaints();
}

TEST_F(BonusPuzzles, TheStonesLearnThePatternAtTheFirstClickAndCompleteIt)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    CLevel_08_MG* stones = Enter<CLevel_08_MG>(6, L"Back_08_MG.xml");
    ASSERT_NE(stones, nullptr) << mLog.Text();
    EXPECT_EQ(stones->IsActive(), 1);
    EXPECT_EQ(stones->KnowsPattern(), 0);
    auto click = [&](int s)
    { ClickAt(-250.0f + 100.0f * static_cast<float>(s % 6), 60.0f - 150.0f * static_cast<float>(s / 6)); };
    // The first click tells the pattern; the stones know it just after.
    click(1);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(stones->KnowsPattern(), 1);
    EXPECT_EQ(stones->GetState(1), 1);
    click(1);
    for (int s = 0; s < CLevel_08_MG::kStones; ++s)
        if (CLevel_08_MG::kPattern[static_cast<std::size_t>(s)])
            click(s);
    EXPECT_EQ(stones->IsActive(), 0);
    WaitFor(L"Back_10.xml");
    EXPECT_TRUE(Complaints().empty()) << Complaints();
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
    for (const auto& [dx, dz] : spots)
        ClickAt(-240.0f + dx, 30.0f + dz);
    EXPECT_EQ(pictures->IsFinished(), 1);
    WaitFor(L"Back_10.xml");
    EXPECT_NE(std::find(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                        L"B39_MG"),
              mCurrentProfile.CompletedMiniGames.end());
    EXPECT_TRUE(Complaints().empty()) << Complaints();
}
