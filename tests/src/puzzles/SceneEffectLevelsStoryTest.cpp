// The scene effect levels in the sample's bonus chapter, in process: each plaque of the hall opens
// its scene, the scene's scripts drive its class by mouse, and its arrow leads back to the hall.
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
#include "src/puzzles/Level_19.h"
#include "src/puzzles/Level_34.h"
#include "src/puzzles/Level_35.h"
#include "src/puzzles/Level_37_Hog.h"
#include "src/puzzles/Level_6.h"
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

class EffectLevelsInStory : public ::testing::Test
{
protected:
    EffectLevelsInStory()
    {
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mGameRoot, fs::copy_options::recursive);
        fs::create_directories(mDir / "user");
        merrow::test::StartShellOn(mCore, mGameRoot, mDir / "user");
        CUserProfile player;
        player.Name = L"Tester";
        player.BonusOpen = 1;
        CUserProfiles((mDir / "user").string()).SaveUser(player);
        qelfile::CIniStore((mDir / "user" / "game.ini").string())
            .SetString(L"Game", L"PlayerName", L"Tester");
        // The pointer the application would give: a detached input system fed here, and the cursor.
        mCore.GetInput()->Init(nullptr);
        mInputSys = mCore.GetInput();
        mCursor.Load(L"Cursors\\Cursors.xml");
        mMouseCursor = &mCursor;
    }
    ~EffectLevelsInStory() override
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
    void PlayToHall()
    {
        mGame = new CGame();
        ASSERT_TRUE(mGame->Init(&mCore));
        ASSERT_EQ(mGame->Start(), 1) << mLog.Text();
        merrow::test::FramesToMainMenu([&] { Frame(); });
        // As the play window's bonus button does for a player on no route.
        mCurrentProfile.ResetProgress();
        mCurrentProfile.StoryRoute = 2;
        mCurrentProfile.NameStep = L"Step_004";
        mNewGameState = GS_IN_GAME;
        AwaitScene(L"Back_10.xml");
        // Past the first visit's tip.
        for (int i = 0; i < 120; ++i)
            Frame();
    }
    void AwaitScene(const wchar_t* name)
    {
        for (int i = 0; i < 625 && !(Playing() && Level()->GetName() == std::wstring(name)); ++i)
            Frame();
        ASSERT_TRUE(Playing()) << mLog.Text();
        ASSERT_EQ(std::wstring(Level()->GetName()), name);
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    static CBaseLevel* Level() { return mLogic->GetEpisod()->GetCurrentBack(); }
    void Seconds(float s)
    {
        for (float t = 0.0f; t < s; t += 0.016f)
            Frame();
    }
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
    // The plaque of the hall's board at (x, z) opens the scene; the scene's arrow leads back.
    template <class T> T* Enter(float x, float z, const wchar_t* scene)
    {
        ClickAt(x, z);
        AwaitScene(scene);
        return dynamic_cast<T*>(Level());
    }
    void BackToHall()
    {
        ClickAt(460.0f, 0.0f);
        AwaitScene(L"Back_10.xml");
    }

    merrow::test::TempDir mDir;
    fs::path mGameRoot = mDir / "game";
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    qelgame::CMouseCursor mCursor{&mCore};
    CGame* mGame = nullptr;
};
} // namespace

TEST_F(EffectLevelsInStory, EachPlaqueLeadsToItsSceneWhoseScriptsDriveItsEffect)
{
    PlayToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_34* cellar = Enter<CLevel_34>(-270.0f, 260.0f, L"Back_34.xml");
    ASSERT_NE(cellar, nullptr) << mLog.Text();
    ClickAt(-120.0f, 60.0f);
    Seconds(1.2f);
    EXPECT_EQ(cellar->GetMode(), CLevel_34::SHAKING_UP) << "the bell";
    Seconds(3.0f);
    EXPECT_EQ(cellar->GetMode(), CLevel_34::STILL) << "calm after three seconds and one more";
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_35* pass = Enter<CLevel_35>(-180.0f, 260.0f, L"Back_35.xml");
    ASSERT_NE(pass, nullptr);
    int gusts = 0;
    for (int i = 0, current = -1; i < 400; ++i)
    {
        Frame();
        gusts += pass->GetCurrent() >= 0 && current < 0;
        current = pass->GetCurrent();
    }
    EXPECT_GE(gusts, 1);
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_6* flooded = Enter<CLevel_6>(-90.0f, 340.0f, L"Back_6.xml");
    ASSERT_NE(flooded, nullptr);
    ClickAt(180.0f, -200.0f);
    EXPECT_EQ(flooded->GetShownKey(), 1) << "the third key";
    ClickAt(380.0f, 120.0f);
    EXPECT_EQ(flooded->GetShownKey(), CLevel_6::kNoKey) << "the fire";
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_37_Hog* corner = Enter<CLevel_37_Hog>(180.0f, 260.0f, L"Back_37_Hog.xml");
    ASSERT_NE(corner, nullptr);
    ClickAt(-250.0f, -110.0f);
    EXPECT_EQ(corner->IsCarried(), 1) << "the match";
    ClickAt(250.0f, -60.0f);
    EXPECT_EQ(corner->IsCarried(), 0) << "the lamp";
    EXPECT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"H37_Spicka_lampada"), 1);
    ClickAt(-250.0f, -110.0f);
    EXPECT_EQ(corner->IsCarried(), 0) << "no flame once the lamp burns";
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_19* observatory = Enter<CLevel_19>(-270.0f, 300.0f, L"Back_19.xml");
    ASSERT_NE(observatory, nullptr);
    EXPECT_EQ(observatory->IsGliding(), 1) << "the first visit glides in";
    Seconds(2.2f);
    EXPECT_EQ(observatory->IsGliding(), 0);
    EXPECT_FLOAT_EQ(observatory->GetScale(), 1.0f);
    BackToHall();
    ASSERT_FALSE(HasFatalFailure());

    std::string complaints;
    for (const std::string& c : merrow::test::Complaints(mLog.Text()))
        complaints += "\n  " + c;
    EXPECT_TRUE(complaints.empty()) << complaints;
}
