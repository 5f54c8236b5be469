// The note sliders in the sample story, in process: the bonus chapter's hall opens them by its plaque,
// they are played by mouse to the win, and the win returns to the hall.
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
#include "src/puzzles/Level_2_MG.h"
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

class NoteSlidersInStory : public ::testing::Test
{
protected:
    NoteSlidersInStory()
    {
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mGameRoot, fs::copy_options::recursive);
        fs::create_directories(mDir / "user");
        merrow::test::StartShellOn(mCore, mGameRoot, mDir / "user");
        // A player in the bonus chapter, as the play window's bonus button leaves the profile.
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 2;
        player.BonusOpen = 1;
        player.NameStep = L"Step_004";
        CUserProfiles((mDir / "user").string()).SaveUser(player);
        qelfile::CIniStore((mDir / "user" / "game.ini").string())
            .SetString(L"Game", L"PlayerName", L"Tester");
        mCore.GetInput()->Init(nullptr);
        mInputSys = mCore.GetInput();
        mCursor.Load(L"Cursors\\Cursors.xml");
        mMouseCursor = &mCursor;
    }
    ~NoteSlidersInStory() override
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
    static CBaseLevel* Level()
    {
        CBaseEpisod* episode = mLogic ? mLogic->GetEpisod() : nullptr;
        return mGameState == GS_IN_GAME && episode && episode->GetMode() == EPISOD_MODE_PLAY
                   ? episode->GetCurrentBack()
                   : nullptr;
    }
    bool In(const wchar_t* scene) const { return Level() && Level()->GetName() == std::wstring(scene); }
    void FramesUntilIn(const wchar_t* scene)
    {
        for (int i = 0; i < 600 && !In(scene); ++i)
            Frame();
    }
    void PlayToTheHall()
    {
        mGame = new CGame();
        ASSERT_TRUE(mGame->Init(&mCore));
        ASSERT_EQ(mGame->Start(), 1) << mLog.Text();
        merrow::test::FramesToMainMenu([&] { Frame(); });
        mNewGameState = GS_IN_GAME;
        FramesUntilIn(L"Back_10.xml");
        ASSERT_TRUE(In(L"Back_10.xml")) << mLog.Text();
        for (int i = 0; i < 120; ++i)
            Frame();
    }
    void MoveTo(float x, float z)
    {
        mPx = static_cast<int>(x + 512.0f);
        mPy = static_cast<int>(384.0f - z);
        mCore.GetInput()->HandleEvent(merrow::test::MotionEvent(mPx, mPy));
        Frame();
    }
    void Button(Uint32 type)
    {
        mCore.GetInput()->HandleEvent(merrow::test::ButtonEvent(type, SDL_BUTTON_LEFT, mPx, mPy));
        Frame();
    }
    void ClickAt(float x, float z)
    {
        MoveTo(x, z);
        Button(SDL_MOUSEBUTTONDOWN);
        Button(SDL_MOUSEBUTTONUP);
    }

    merrow::test::TempDir mDir;
    fs::path mGameRoot = mDir / "game";
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    qelgame::CMouseCursor mCursor{&mCore};
    CGame* mGame = nullptr;
    int mPx = 0, mPy = 0;
};

float LevelZ(int level)
{
    return CLevel_2_MG::kLevelZ[static_cast<std::size_t>(level - 1)];
}
} // namespace

// The hall's plaque opens the note sliders; the coins are dragged by mouse (each first pushed past
// the top of its string), the lever plays them, and the win brings the player back to the hall.
TEST_F(NoteSlidersInStory, ThePlaqueOpensThemAndTheWinReturnsToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    ClickAt(-450.0f, 340.0f);
    FramesUntilIn(L"Back_2_MG.xml");
    ASSERT_TRUE(In(L"Back_2_MG.xml")) << mLog.Text();
    auto* sliders = dynamic_cast<CLevel_2_MG*>(Level());
    ASSERT_NE(sliders, nullptr);
    for (int i = 0; i < 60; ++i)
        Frame();
    for (int i = 0; i < CLevel_2_MG::kNotes; ++i)
    {
        const float x = -250.0f + 100.0f * static_cast<float>(i);
        MoveTo(x, sliders->NoteZ(i));
        Button(SDL_MOUSEBUTTONDOWN);
        EXPECT_EQ(sliders->Dragged(), i);
        MoveTo(x + 40.0f, 120.0f);
        MoveTo(x, LevelZ(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)]));
        Button(SDL_MOUSEBUTTONUP);
        for (int f = 0; f < 30; ++f)
            Frame();
        EXPECT_EQ(sliders->NoteZ(i), LevelZ(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)])) << i;
    }
    ClickAt(420.0f, -60.0f);
    FramesUntilIn(L"Back_10.xml");
    EXPECT_TRUE(In(L"Back_10.xml")) << mLog.Text();
    const auto& won = mCurrentProfile.CompletedMiniGames;
    EXPECT_EQ(std::count(won.begin(), won.end(), L"B2_MG"), 1);

    const char* const standIns[] = {"error: Load object CSimpleFrameAnim name = S_B1_clock",
                                    "error: Load object anim 3d name = S_B2_bird"};
    std::string complaints;
    for (const std::string& c : merrow::test::Complaints(mLog.Text()))
        if (std::none_of(std::begin(standIns), std::end(standIns),
                         [&](const char* s) { return c.rfind(s, 0) == 0; }))
            complaints += "\n  " + c;
    EXPECT_TRUE(complaints.empty()) << complaints;
}
