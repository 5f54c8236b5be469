// The story started on the sample as the game does it, in this process on a headless engine: the
// profile file is in place, the main menu's Play enters the game, the step machine prepares and
// starts Ep_Main and its first scene becomes the one played; quitting and starting again resumes at
// the saved step and scene. Nothing is logged as a warning or an error on the way.
#include "engine/base/TextCodec.h"
#include "engine/base/WideFormat.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/file/IniStore.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/gui/TextManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/MainMenu.h"
#include "src/interface/PlayMenu.h"
#include "src/interface/SelectDifficultyMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/HogListLine.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/Game.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/LogFiles.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Two plain rooms for a sample that lists no levels yet: one drawn model each, from a model file the
// sample already has.
void WriteStandInRooms(const fs::path& root)
{
    const fs::path level = root / "Data" / "Level";
    std::ofstream(level / "Levels.xml")
        << R"(<Levels><Level Xml="Back_1.xml"/><Level Xml="Back_2.xml"/></Levels>)";
    for (const char* room : {"Back_1", "Back_2"})
    {
        std::ofstream(level / (std::string(room) + ".xml"))
            << R"(<Level FileRender="V_GP.QELM" FileTriangle="GamePanel_window.QELT">
                  <RenderObject><Object NameModel="Alpha_ekran"/></RenderObject><Info/></Level>)";
        std::ofstream(level / (std::string(room) + "_anim.xml")) << "<Objects/>";
        std::ofstream(level / (std::string(room) + "_path.xml")) << "<Level><Pathes/></Level>";
    }
}

bool ListsLevels(const fs::path& root)
{
    std::ifstream in(root / "Data" / "Level" / "Levels.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("Xml=") != std::string::npos;
}

class StoryStartTest : public ::testing::Test
{
protected:
    StoryStartTest()
    {
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mGameRoot, fs::copy_options::recursive);
        if (!ListsLevels(mGameRoot))
            WriteStandInRooms(mGameRoot);
        fs::create_directories(mDir / "user");
        merrow::test::StartShellOn(mCore, mGameRoot, mDir / "user");
        mCurrentProfile.ExtrasReplay = 0;

        // The player's profile file, as the profile screens would have left it.
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 1;
        CUserProfiles((mDir / "user").string()).SaveUser(player);
        qelfile::CIniStore((mDir / "user" / "game.ini").string())
            .SetString(L"Game", L"PlayerName", L"Tester");
    }
    ~StoryStartTest() override
    {
        Quit();
        merrow::test::EndShellStartUp();
    }

    void Quit()
    {
        if (!mGame)
            return;
        mGame->Release();
        delete mGame;
        mGame = nullptr;
    }
    void Frame()
    {
        ASSERT_NE(mGame->Update(0.016f), 0) << mLog.Text();
        mGame->Render();
    }
    // Loads, reaches the main menu and presses Play; frames until a scene plays (at most 10 s).
    void PlayToAScene()
    {
        mGame = new CGame();
        ASSERT_TRUE(mGame->Init(&mCore));
        ASSERT_EQ(mGame->Start(), 1) << mLog.Text();
        merrow::test::FramesToMainMenu([&] { Frame(); });
        ASSERT_EQ(mGameState, GS_MAIN_MENU);
        ASSERT_EQ(mCurrentProfile.Name, L"Tester");
        qelgame::CGUIBaseObject* play = mMainMenu->GetChild(L"B_play");
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(qelgame::CScriptFunctions().RunCommand(play->GetCommand().c_str(), play, -1));
        // Play opens the play window; its main-story button requests the game (the automated player
        // clicks it with the mouse).
        ASSERT_TRUE(mPlayMenu && mPlayMenu->GetVisible());
        mNewGameState = GS_IN_GAME;
        for (int i = 0; i < 625 && !Playing(); ++i)
            Frame();
        ASSERT_TRUE(Playing()) << mLog.Text();
        // The first room asks a profile without a difficulty for one; this player leaves it unchosen.
        for (int i = 0; i < 30; ++i)
            Frame();
        if (mSelectDifficultyMenu && mSelectDifficultyMenu->GetVisible())
            mSelectDifficultyMenu->SetVisible(0);
    }
    static bool Playing()
    {
        CBaseEpisod* episode = mLogic ? mLogic->GetEpisod() : nullptr;
        return mGameState == GS_IN_GAME && episode && episode->GetMode() == EPISOD_MODE_PLAY &&
               episode->GetCurrentBack();
    }
    static std::wstring CurrentBack() { return mLogic->GetEpisod()->GetCurrentBack()->GetName(); }

    merrow::test::TempDir mDir;
    fs::path mGameRoot = mDir / "game";
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    qelcore::CRenderSystem& mRender = *mCore.GetRender();
};

TEST_F(StoryStartTest, PlayReachesTheFirstSceneAndAStartAgainResumesWhereThePlayerLeft)
{
    PlayToAScene();
    EXPECT_EQ(CurrentBack(), L"Back_1.xml");
    EXPECT_EQ(mLogic->GetStepIndex(), 1);
    EXPECT_EQ(mCurrentProfile.NameStep, L"Step_002");
    EXPECT_NE(mLog.Text().find("Episod Ep_Main loaded from DAT"), std::string::npos);

    // The player walks to the second room: leaving the first one saves.
    mLogic->GetEpisod()->RunAction(L"a_open_back_Back_2", 0, nullptr, -1);
    for (int i = 0; i < 200 && !(Playing() && CurrentBack() == L"Back_2.xml"); ++i)
        Frame();
    ASSERT_EQ(CurrentBack(), L"Back_2.xml");
    Quit();

    // Started again: the saved step and scene.
    mCurrentProfile = CUserProfile{};
    PlayToAScene();
    EXPECT_EQ(mLogic->GetStepIndex(), 1);
    EXPECT_EQ(CurrentBack(), L"Back_2.xml");

    // Leaving for the main menu (as the pause menu does) fades out and back to it.
    mNewGameState = GS_LEAVE_GAME;
    for (int i = 0; i < 300 && mGameState != GS_MAIN_MENU; ++i)
        Frame();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_EQ(mLogic->mInPlay, 0);
    Quit();

    // The sample rooms' frame and keyframe animations are stand-ins that fail to load, until their
    // classes are built; nothing else may complain.
    const char* const standIns[] = {"error: Load object CSimpleFrameAnim name = S_B1_clock",
                                    "error: Load object anim 3d name = S_B2_bird"};
    std::vector<std::string> complaints;
    for (const std::string& c : merrow::test::Complaints(mLog.Text()))
        if (std::none_of(std::begin(standIns), std::end(standIns),
                         [&](const char* s) { return c.rfind(s, 0) == 0; }))
            complaints.push_back(c);
    std::string all;
    for (const std::string& c : complaints)
        all += "\n  " + c;
    EXPECT_TRUE(complaints.empty()) << all;
}
// The word list of the sample's hidden-object scene, entered as its scripts do it: ten words on the
// panel's eight lines, the other two waiting with their pieces switched off; a finished line takes the
// first waiting one, as the panel asks for it. The thimble's word is red while the box hides it.
TEST_F(StoryStartTest, TheHiddenObjectSceneShowsEightLinesAndRefillsThemFromTheWaitingOnes)
{
    PlayToAScene();
    ASSERT_FALSE(HasFatalFailure());
    CBaseEpisod* episode = mLogic->GetEpisod();
    const auto enter = [&](const wchar_t* action, const wchar_t* scene)
    {
        episode->RunAction(action, 0, nullptr, -1);
        for (int i = 0; i < 200 && !(Playing() && CurrentBack() == scene); ++i)
            Frame();
        ASSERT_EQ(CurrentBack(), scene);
    };
    enter(L"a_open_back_Back_2", L"Back_2.xml");
    enter(L"a_open_hog_Back_2_Hog", L"Back_2_Hog.xml");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mCurrentProfile.LogicInfo.HogFlag, 1);
    CBaseLevel* scene = episode->GetCurrentBack();
    const auto on = [&](int piece)
    { return scene->IsUpdateObj(qelcore::FormatWideStr(L"HK_PlastikCard_%.2d", piece).c_str()); };
    const auto line = [](const std::vector<SHogListLine>& lines, const wchar_t* text)
    {
        auto it =
            std::find_if(lines.begin(), lines.end(), [&](const SHogListLine& l) { return l.Text == text; });
        return it == lines.end() ? SHogListLine{99, L"", {}, {}, 0.0f} : *it;
    };

    // The scene's opening filled the panel's list, which switched the waiting pieces off in it.
    for (int piece : {10, 11, 12})
        EXPECT_FALSE(on(piece)) << "waiting piece " << piece;
    std::vector<SHogListLine> lines;
    episode->BuildHogList(lines, L"PlastikCard");
    ASSERT_EQ(lines.size(), 10u);
    for (std::uint32_t k = 1; k <= 8; ++k)
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(), [k](const SHogListLine& l) { return l.Line == k; }), 1)
            << "line " << k;
    EXPECT_EQ(line(lines, L"Shell").ToFind, (std::vector<int>{1, 9})) << "one word, one line";
    EXPECT_EQ(line(lines, L"Ribbon").Line, 0u);
    EXPECT_EQ(line(lines, L"Hourglass").Line, 0u);
    EXPECT_TRUE(on(2));
    EXPECT_EQ(scene->Hint(1), 1) << "the hint search has a piece to show";
    EXPECT_EQ(episode->WhereTriVisible(L"THK_PlastikCard_05"), 0) << "the boxed thimble's word is not red";
    EXPECT_EQ(episode->WhereTriVisible(L"THK_PlastikCard_04"), 1);

    // The feather is found: the panel's list, filled again after the find, gives the ribbon (the
    // first waiting word) the feather's line, fading in, and both ribbons come on.
    ASSERT_NE(mGamePanel, nullptr);
    ASSERT_GE(mGamePanel->GetHogLines().size(), 8u);
    EXPECT_EQ(mGamePanel->GetHogLines()[1].empty, 0) << "the panel shows the scene's words";
    ASSERT_TRUE(episode->OnFoundObject(L"hog", L"PlastikCard", 2, nullptr));
    const SHogPanelLine& second = mGamePanel->GetHogLines()[1];
    EXPECT_EQ(second.pieces, (std::vector<int>{10, 12}));
    EXPECT_LT(second.fade, 0.0f) << "a line that moved up fades in";
    lines.clear();
    episode->BuildHogList(lines, L"PlastikCard");
    const SHogListLine ribbon = line(lines, L"Ribbon");
    EXPECT_EQ(ribbon.Line, 2u);
    EXPECT_EQ(ribbon.ToFind, (std::vector<int>{10, 12}));
    EXPECT_TRUE(on(10));
    EXPECT_TRUE(on(12));
    EXPECT_FALSE(on(11));
    EXPECT_EQ(line(lines, L"Hourglass").Line, 0u);
    Quit();
}
} // namespace
