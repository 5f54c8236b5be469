#pragma once
// The sample story in process, for the scenes' story tests: the shell started on a copy of the sample
// game with a saved player who is the current one, a detached input system fed with SDL events, and
// the game's cursor. Tests start the shell, press the main menu's play button and play by mouse.

#include "engine/file/IniStore.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/MainMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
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
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace merrow::test
{
class StoryFixture : public ::testing::Test
{
protected:
    // A player on the main route.
    static CUserProfile MainPlayer()
    {
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 1;
        return player;
    }
    // A player whose route is the bonus chapter (its first step).
    static CUserProfile BonusPlayer()
    {
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 2;
        player.BonusOpen = 1;
        player.NameStep = L"Step_004";
        return player;
    }

    explicit StoryFixture(const CUserProfile& player)
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mGameRoot, fs::copy_options::recursive);
        fs::create_directories(mDir / "user");
        StartShellOn(mCore, mGameRoot, mDir / "user");
        CUserProfiles((mDir / "user").string()).SaveUser(player);
        qelfile::CIniStore((mDir / "user" / "game.ini").string())
            .SetString(L"Game", L"PlayerName", player.Name);
        // The pointer the application would give: a detached input system fed here, and the cursor.
        mCore.GetInput()->Init(nullptr);
        mInputSys = mCore.GetInput();
        mCursor.Load(L"Cursors\\Cursors.xml");
        mMouseCursor = &mCursor;
    }
    ~StoryFixture() override
    {
        if (mGame)
        {
            mGame->Release();
            delete mGame;
        }
        mMouseCursor = nullptr;
        mInputSys = nullptr;
        EndShellStartUp();
    }

    void Frame()
    {
        mCore.GetInput()->Update();
        ASSERT_NE(mGame->Update(0.016f), 0) << mLog.Text();
        mGame->Render();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Seconds(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.016f)
            Frame();
    }

    static bool Playing()
    {
        CBaseEpisod* episode = mLogic ? mLogic->GetEpisod() : nullptr;
        return mGameState == GS_IN_GAME && episode && episode->GetMode() == EPISOD_MODE_PLAY &&
               episode->GetCurrentBack();
    }
    static CBaseEpisod* Episode() { return mLogic->GetEpisod(); }
    static CBaseLevel* Level() { return mLogic->GetEpisod()->GetCurrentBack(); }
    static bool Plays(const wchar_t* scene) { return Playing() && Level()->GetName() == std::wstring(scene); }
    // Frames until the scene plays; whether it does.
    bool WaitForScene(const wchar_t* scene, int frames = 600)
    {
        for (int i = 0; i < frames && !Plays(scene); ++i)
            Frame();
        return Plays(scene);
    }

    // The shell up to its main menu.
    void StartToMainMenu()
    {
        mGame = new CGame();
        ASSERT_TRUE(mGame->Init(&mCore));
        ASSERT_EQ(mGame->Start(), 1) << mLog.Text();
        FramesToMainMenu([&] { Frame(); });
    }
    // Then its play button: the player's story starts.
    void StartAndPlay()
    {
        StartToMainMenu();
        ASSERT_FALSE(HasFatalFailure());
        qelgame::CGUIBaseObject* play = mMainMenu->GetChild(L"B_play");
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(qelgame::CScriptFunctions().RunCommand(play->GetCommand().c_str(), play, -1));
        mNewGameState = GS_IN_GAME;
    }

    // The bonus player's story up to the hall, past its first visit's tip.
    void PlayToTheHall()
    {
        StartAndPlay();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitForScene(L"Back_10.xml", 900)) << mLog.Text();
        Frames(120);
    }
    // The plaque at a place of the hall's board (tools/make_sample_scenes.py: HALL_SCENES,
    // hall_plaque_place).
    void ClickPlaque(int hallIndex)
    {
        ClickAt(-450.0f + 90.0f * static_cast<float>(hallIndex % 11),
                340.0f - 40.0f * static_cast<float>(hallIndex / 11));
    }

    // The scene of a plaque of the hall's board once it has started and faded in, as T; null when it
    // does not start.
    template <class T> T* EnterByPlaque(int hallIndex, const wchar_t* scene)
    {
        ClickPlaque(hallIndex);
        if (!WaitForScene(scene))
            return nullptr;
        Seconds(0.5f);
        return dynamic_cast<T*>(Level());
    }

    // The close-up of a plaque of the hall's board, opened over the hall, as T; null when none opened.
    template <class T> T* OpenRegionByPlaque(int hallIndex)
    {
        ClickPlaque(hallIndex);
        Frames(120);
        return dynamic_cast<T*>(Level()->GetOpenRegion());
    }
    // The open close-up shut by its frame's close button: the hall again.
    void CloseRegion()
    {
        ClickAt(kRegionClose[0], kRegionClose[1]);
        Frames(120);
        ASSERT_EQ(Level()->GetOpenRegion(), nullptr);
        ASSERT_TRUE(Plays(L"Back_10.xml"));
    }
    // The state of a "find" task of the profile.
    static int Task(const wchar_t* name) { return mCurrentProfile.LogicInfo.GetSimpleState(L"find", name); }

    // An open close-up's frame: its close button's place.
    static constexpr float kRegionClose[] = {281.0f, 252.0f};

    // The pointer moved to a scene point, or its left button pressed or released there, each in a
    // frame of its own (a drag is MoveTo, Button(down), MoveTo..., Button(up)).
    void MoveTo(float x, float z)
    {
        mPx = static_cast<int>(x + 512.0f);
        mPy = static_cast<int>(384.0f - z);
        mCore.GetInput()->HandleEvent(MotionEvent(mPx, mPy));
        Frame();
    }
    void Button(Uint32 type)
    {
        mCore.GetInput()->HandleEvent(ButtonEvent(type, SDL_BUTTON_LEFT, mPx, mPy));
        Frame();
    }

    // A click at a scene point of the 1024 x 768 design area: the pointer there in one frame, the
    // press in the next, the release in the one after.
    void ClickAt(float x, float z)
    {
        const int px = static_cast<int>(x + 512.0f), py = static_cast<int>(384.0f - z);
        mCore.GetInput()->HandleEvent(MotionEvent(px, py));
        Frame();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        {
            mCore.GetInput()->HandleEvent(ButtonEvent(type, SDL_BUTTON_LEFT, px, py));
            Frame();
        }
    }

    // Everything the logs complain about, a line each.
    std::string AllComplaints() const
    {
        std::string all;
        for (const std::string& c : Complaints(mLog.Text()))
            all += c + "\n";
        return all;
    }

    TempDir mDir;
    std::filesystem::path mGameRoot = mDir / "game";
    CLogCapture mLog;
    qelgame::CGameCore mCore{HeadlessCoreOptions()};
    qelgame::CMouseCursor mCursor{&mCore};
    CGame* mGame = nullptr;
    int mPx = 0, mPy = 0;
};
} // namespace merrow::test
