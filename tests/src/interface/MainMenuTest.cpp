#include "src/interface/MainMenu.h"

#include "engine/file/FileSystem.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/ScriptFunctions.h"
#include "src/interface/ExtrasMenuExt.h"
#include "src/interface/MenuSounds.h"
#include "src/interface/UserDestroyMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using merrow::test::SGuiScene;
constexpr float T = CMainMenu::kIntroEnd;

std::vector<std::wstring> gSounds;

// The fixture form, the fixture's chains and glint texture; no video, no effect files, no animation
// file.
class MainMenuTest : public ::testing::Test
{
protected:
    MainMenuTest()
    {
        s.core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_MODELS);
        mRenderSys = &s.render();
        mHeight2D = 768.0f;
        mCurrentProfile = CUserProfile();
        mNewGameState = mGameState = GS_INTRO;
        mMainMenu = &menu;
        gSounds.clear();
        SetMenuSoundObserver([](const wchar_t* name, bool stop)
                             { gSounds.push_back((stop ? L"-" : L"+") + std::wstring(name)); });
    }
    ~MainMenuTest() override
    {
        SetMenuSoundObserver(nullptr);
        mMainMenu = nullptr;
        mRenderSys = nullptr;
        mHeight2D = 0.0f;
        mCurrentProfile = CUserProfile();
    }
    // The glint texture is found once its folder is a texture path.
    int Load(CMainMenu& into, bool glint = true)
    {
        if (glint && !mGlintPath)
        {
            s.core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_TEXTURES);
            qelfile::CFileSystem::GetCurrent().InvalidateCache();
            mGlintPath = true;
        }
        return into.Load(L"interface/MainMenu.xml", 3, nullptr);
    }
    int Load() { return Load(menu); }
    // One step of the timeline; press: the left button goes down in it.
    int Step(float dt, bool press = false)
    {
        if (press)
            s.Button(true);
        s.Latch();
        const int result = menu.UpdateStartScreen(dt, &s.cursor);
        if (press)
        {
            s.Button(false);
            s.Latch();
        }
        return result;
    }
    float PanelZ() { return menu.GetChild(L"Panel")->GetPosition3D().z; }

    SGuiScene s;
    CMainMenu menu{&s.core, nullptr};
    bool mGlintPath = false;
};

TEST_F(MainMenuTest, WithoutTheAnimationFileTheRestStillLoadsAndABrokenFormOrNoGlintFails)
{
    CMainMenu noGlint(&s.core, nullptr);
    EXPECT_LT(Load(noGlint, false), 0);
    EXPECT_EQ(s.log.Count("Start_Screen_line.tga"), 1u);

    ASSERT_GE(Load(), 0) << s.log.Text();
    EXPECT_TRUE(menu.HasChains());
    EXPECT_TRUE(menu.HasGlintTexture());
    EXPECT_EQ(s.log.Count("Start_Screen_line.tga"), 1u);
    // The guide button never shows; the visible extra buttons choose the chain.
    EXPECT_EQ(menu.GetChild(L"B_guide")->GetVisible(), 0);
    EXPECT_EQ(menu.GetChainCount(), 2) << "extras and more games";
    menu.ResetStartScreen();
    EXPECT_EQ(menu.GetChild(L"B_moregames")->GetVisible(), 0);
    EXPECT_EQ(menu.GetChainCount(), 1);
    menu.GetChild(L"B_extras")->SetVisible(0);
    EXPECT_EQ(menu.GetChainCount(), 0);

    // ReInit ran at the end of the load: a short screen moved the menu up at once.
    mHeight2D = 600.0f;
    CMainMenu shortScreen(&s.core, nullptr);
    ASSERT_GE(Load(shortScreen), 0);
    EXPECT_FLOAT_EQ(shortScreen.GetOffset(), 84.0f);
    EXPECT_FLOAT_EQ(shortScreen.GetChild(L"Panel")->GetPosition3D().z, -20.0f + 84.0f);

    CMainMenu broken(&s.core, nullptr);
    EXPECT_LT(broken.Load(L"gui/Malformed.xml", 3, nullptr), 0);
}

TEST_F(MainMenuTest, ReInitAnchorsTheMenuByTheVisibleHeight)
{
    ASSERT_GE(Load(), 0) << s.log.Text();
    const float restZ = PanelZ();
    const float playZ = menu.GetChild(L"B_play")->GetPosition3D().z;
    const float privetZ = menu.GetChild(L"Privet")->GetPosition3D().z;
    struct SCase
    {
        float height;
        float offset;
    };
    // Moves are deltas from the previous offset; the visible height is capped at 960.
    for (const SCase& c : {SCase{600, 84}, SCase{768, 0}, SCase{900, -66}, SCase{1200, -96}, SCase{900, -66}})
    {
        mHeight2D = c.height;
        menu.ReInit();
        EXPECT_FLOAT_EQ(menu.GetOffset(), c.offset) << c.height;
        EXPECT_FLOAT_EQ(PanelZ(), restZ + c.offset) << c.height;
        EXPECT_FLOAT_EQ(menu.GetChild(L"B_play")->GetPosition3D().z, playZ + c.offset) << c.height;
    }
    EXPECT_FLOAT_EQ(menu.GetChild(L"Privet")->GetPosition3D().z, privetZ) << "the greeting is not anchored";
}

TEST_F(MainMenuTest, TimelineWaitsForAClickStartsTheSoundsInTwoStepsAndSkipsOnlyForANamedPlayer)
{
    ASSERT_GE(Load(), 0) << s.log.Text();
    menu.Show();
    menu.ResetStartScreen();
    EXPECT_EQ(menu.GetChild(L"Privet")->GetVisible(), 0) << "no player, no greeting";

    // A click within the first half second is ignored.
    EXPECT_EQ(Step(0.25f, true), 1);
    EXPECT_EQ(menu.GetStartPhase(), 1);
    Step(0.3f);
    EXPECT_EQ(Step(0.05f, true), 1);
    EXPECT_EQ(menu.GetStartPhase(), 2);
    EXPECT_FLOAT_EQ(menu.GetTimeline(), 0.0f);

    // Without a player the video cannot be skipped.
    Step(0.05f, true);
    EXPECT_NEAR(menu.GetTimeline(), 0.05f, 1e-5f);

    // Up to T - 0.5 nothing sounds; the ambient loops, then the music in the next step; never while
    // the story is requested.
    while (menu.GetTimeline() + 0.05f < T - 0.5f)
        Step(0.05f);
    EXPECT_TRUE(gSounds.empty());
    mNewGameState = GS_IN_GAME;
    Step(0.1f);
    EXPECT_EQ(menu.GetSoundStage(), 0);
    mNewGameState = GS_INTRO;
    Step(0.05f);
    EXPECT_EQ(gSounds, (std::vector<std::wstring>{L"+AS_Wind_in_MM", L"+AS_Noise_MM", L"+AS_Tcepi_MM"}));
    Step(0.05f);
    EXPECT_EQ(gSounds.back(), L"+MainMenu");
    EXPECT_EQ(menu.GetSoundStage(), 2);
    // Entering the menu again starts them again.
    menu.Show();
    Step(0.05f);
    Step(0.05f);
    EXPECT_EQ(gSounds.size(), 8u);

    // A named player skips: the timeline lands at T + 2, the intro sound stops.
    mCurrentProfile.Name = L"Bob";
    menu.Show();
    EXPECT_EQ(menu.GetChild(L"Privet")->GetVisible(), 1);
    EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(menu.GetChild(L"NameUser"))->GetText(), L"Bob");
    menu.ResetStartScreen();
    Step(0.6f);
    Step(0.05f, true);
    Step(0.05f);
    gSounds.clear();
    EXPECT_EQ(Step(0.05f, true), 0);
    EXPECT_NEAR(menu.GetTimeline(), T + 2.0f, 1e-4f);
    EXPECT_EQ(gSounds.front(), L"-V_MM");
    EXPECT_EQ(menu.GetStartPhase(), 0) << "the start screen has faded out meanwhile";
}

TEST_F(MainMenuTest, CommandsRequestTheirStates)
{
    ASSERT_GE(Load(), 0) << s.log.Text();
    struct SCase
    {
        const wchar_t* command;
        const wchar_t* player;
        int state;
    };
    const SCase cases[] = {
        {L"MainBCPlay", L"", GS_USER_NAME_FIRST},
        {L"MainBCChange", L"", GS_USER_NAME_NEW},
        {L"MainBCChange", L"Bob", GS_USER_MENU},
        {L"MainBCOptions", L"Bob", GS_OPTIONS},
    };
    for (const SCase& c : cases)
    {
        mCurrentProfile.Name = c.player;
        mNewGameState = -1;
        mReturnState = -1;
        EXPECT_TRUE(qelgame::CScriptFunctions().RunCommand(c.command, nullptr, -1));
        EXPECT_EQ(mNewGameState, c.state) << c.command << " " << c.player;
    }
    EXPECT_EQ(mReturnState, GS_MAIN_MENU);
    mExitRequest = 0;
    qelgame::CScriptFunctions().RunCommand(L"MainBCExit", nullptr, -1);
    EXPECT_EQ(mExitRequest, 2);
    mExitRequest = 0;
}
TEST_F(MainMenuTest, WindowsInFrontTakeTheUpdateAndEachUnreadableProfileFileIsToldOnce)
{
    ASSERT_GE(Load(), 0) << s.log.Text();
    merrow::test::TempDir dir;
    std::filesystem::create_directories(dir / "Users");
    for (const char* name : {"Old.save.dat", "Torn.dat"})
        std::ofstream(dir / "Users" / name) << "not a profile";
    CUserProfiles profiles(dir.Str());
    profiles.Init();
    ASSERT_TRUE(profiles.HasBadFiles());
    mUserProfiles = &profiles;
    CUserDestroyMenu notice(&s.core, nullptr);
    ASSERT_GE(notice.Load(L"interface/Notice.xml", 9, nullptr), 0);
    mUserDestroyMenu = &notice;
    CExtrasMenuExt extras(&s.core, nullptr);
    mExtrasMenuExt = &extras;

    // The notice opens with the name up to its first "."; while it shows, the form waits.
    s.Latch();
    menu.Update(0.05f, &s.cursor);
    EXPECT_EQ(notice.GetVisible(), 1);
    EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(notice.GetChild(L"Name"))->GetText(), L"Old");
    // A visible extras window takes the update first.
    extras.SetVisible(1);
    notice.Close();
    for (int i = 0; i < 20; ++i)
        menu.Update(0.05f, &s.cursor);
    EXPECT_EQ(notice.GetTransitionState(), -1) << "the extras had the updates";
    extras.SetVisible(0);
    for (int i = 0; i < 20 && notice.GetVisible(); ++i)
        menu.Update(0.05f, &s.cursor);
    // Closed: that file is set aside, and the next one is told.
    EXPECT_TRUE(std::filesystem::exists(dir / "Users" / "Old.save.dat.bad"));
    menu.Update(0.05f, &s.cursor);
    EXPECT_EQ(dynamic_cast<qelgame::CGUILabel*>(notice.GetChild(L"Name"))->GetText(), L"Torn");

    mUserProfiles = nullptr;
    mUserDestroyMenu = nullptr;
    mExtrasMenuExt = nullptr;
}
} // namespace
