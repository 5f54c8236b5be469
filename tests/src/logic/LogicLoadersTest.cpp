// The story data loaders over small files: steps, clips, items, hidden-object items, the scene lists
// and the dialogs.
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/TextManager.h"
#include "engine/render/RenderSystem.h"
#include "src/logic/Logic.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Runs each loader on files in a temporary folder. A test first loads with the file absent or
// wrong, or writes its own version, then checks the return code, the log text and the stored data.
class LogicLoadersTest : public ::testing::Test
{
protected:
    LogicLoadersTest()
    {
        // The fixture data is copied so that Write can add or replace files without changing the
        // originals.
        fs::copy(fs::path(MERROW_FIXTURES) / "logic" / "Data", mDir / "Data", fs::copy_options::recursive);
        mCore.GetFileSystem()->SetRoot(mDir.Str());
        qelfile::CFileSystem::SetCurrent(mCore.GetFileSystem());
        mRender.Init(nullptr, merrow::test::Params(1024, 768));
        // The Load calls take at most a path, so the core, renderer and texts are published as
        // globals before a test body runs.
        mGameCore = &mCore;
        mRenderSys = &mRender;
        mTextManager = mCore.GetTextManager();
        // Four tables, so a test can tell from the text which one an item was looked up in; "own"
        // serves items that name a table themselves.
        Write("Data/Texts.xml", R"(<Texts><Table Name="items"><Text Key="t_key" Value="A key"/></Table>
                                   <Table Name="hints"><Text Key="h_key" Value="Use it on the door"/></Table>
                                   <Table Name="hog"><Text Key="w_shell" Value="Shell"/></Table>
                                   <Table Name="own"><Text Key="w_bird" Value="Bird"/></Table></Texts>)");
        mTextManager->Load(L"Data\\Texts.xml");
    }
    ~LogicLoadersTest() override
    {
        // The story data is released first, while the core, renderer and texts are still reachable
        // through the globals.
        mLogic.Release();
        mGameCore = nullptr;
        mRenderSys = nullptr;
        mTextManager = nullptr;
        qelfile::CFileSystem::SetCurrent(nullptr);
    }
    // The path is relative to the temporary folder and uses forward slashes; the Load calls name
    // the same file with backslashes.
    void Write(const std::string& file, const std::string& text)
    {
        merrow::test::WriteDataFile(mDir / file, text);
    }

    // Declared first and so destroyed last, after the core whose file system is rooted in this
    // folder.
    merrow::test::TempDir mDir;
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    // Refers to a part of mCore, so it has to be declared after it.
    qelcore::CRenderSystem& mRender = *mCore.GetRender();
    // Inside the fixture this name means the object here, not the global pointer that other tests
    // set.
    CLogic mLogic;
};

TEST_F(LogicLoadersTest, Steps)
{
    EXPECT_EQ(mLogic.LoadSteps(L"Data\\Logic\\Steps.xml"), 0);
    EXPECT_EQ(mLog.Count("Load file xml Data\\Logic\\Steps.xml info steps logic."), 1u);

    Write("Data/Logic/Steps.xml", "<Other><Level NameStep=\"s\"/></Other>");
    EXPECT_EQ(mLogic.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
    EXPECT_EQ(mLogic.GetStepCount(), 0) << "no Steps root: an empty list and success";

    // Six tags leave four steps. LEVEL and rolik show that the case of a tag does not matter; the
    // tag without NameStep and the unknown tag Other are dropped, and the rest keep their file
    // order.
    Write("Data/Logic/Steps.xml", R"(<Steps>
        <LEVEL NameStep="s1" Name="n" NameState="InitEpisod" Value="Ep" Value2="v2"/>
        <rolik NameStep="s2" Value="Clip"/>
        <Map NameStep="s3"/>
        <MiniGame NameStep="s4" Value="Game"/>
        <Level Value="no key"/>
        <Other NameStep="s5"/>
      </Steps>)");
    ASSERT_EQ(mLogic.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
    const auto& steps = mLogic.GetSteps();
    // Fatal on a wrong count, because the checks below index up to steps[3].
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, SStep::KIND_LEVEL);
    EXPECT_EQ(steps[0].NameState, L"InitEpisod");
    EXPECT_EQ(steps[0].Value2, L"v2");
    EXPECT_EQ(steps[1].kind, SStep::KIND_ROLIK);
    // A missing attribute reads as empty text and does not reject the step.
    EXPECT_EQ(steps[1].Name, L"");
    EXPECT_EQ(steps[2].kind, SStep::KIND_MAP);
    EXPECT_EQ(steps[3].kind, SStep::KIND_MINI_GAME);
}

// Of five clips one is left: B has no file, two have a missing or empty name, and the second A
// does not replace the first.
TEST_F(LogicLoadersTest, ClipsWithoutANameOrAFileAreSkipped)
{
    EXPECT_EQ(mLogic.LoadRoliki(), 0);
    EXPECT_EQ(mLog.Count("No load file for info roliki."), 1u);
    Write("Data/Roliki/Roliki.xml", R"(<Roliki><Rolik Name="A" File="a.ogv"/><Rolik Name="B"/>
        <Rolik File="c.ogv"/><Rolik Name="" File="d.ogv"/><Rolik Name="A" File="second.ogv"/></Roliki>)");
    ASSERT_EQ(mLogic.LoadRoliki(), 1);
    ASSERT_EQ(mRoliki.size(), 1u);
    EXPECT_EQ(mRoliki.at(L"A")->GetFile(), L"a.ogv");
    EXPECT_STREQ(mRoliki.at(L"A")->GetName(), L"A");
}

// One file mixes find, push, free and replace items, and each kind goes to its own map. A bad item
// is left out or corrected while the load as a whole still returns 1.
TEST_F(LogicLoadersTest, Items)
{
    Write("Data/Logic/predmets.xml", R"(<Panel><Predmets Def_Key_Text="items" Def_Key_Text_Hint="hints">
        <find Name="Vase" Model="Data\Models\Vase3.QELM" TextPanel="t_key"/>
        <find Name="Coin" Model="Data\Models\Coin1.QELM" count="-2"/>
        <find Name="Penny" Model="Data\Models\Coin1.QELM"/>
        <find Name="Gone" Model="Data\Models\Vase3.QELM"/>
        <push Name="Key" Model="Data\Models\Key.QELM" TextPanel="t_key" TextLevelHint="h_key" KeyTextTips="tip" Count="2"/>
        <push Name="Key" Model="x" Count="9"/>
        <push Name="Stone" Model="x"/>
        <push Name="Lost" Model="Data\Models\Nothing.QELM"/>
        <free Name="Chair" Model="Data\Models\Key.QELM"/>
        <replace Name="Any"><push Name="Key"/><push Name=""/><push Name="Stone"/></replace>
        <replace Name="None"/>
        <push Model="x"/>
      </Predmets></Panel>)");
    ASSERT_EQ(mLogic.LoadPredmets(L"Data\\Logic\\predmets.xml"), 1);

    const auto& find = mLogic.GetFindPredmets();
    ASSERT_EQ(find.count(L"Vase"), 1u);
    EXPECT_EQ(find.at(L"Vase").Kusoks.size(), 2u) << "three models: the pieces _01 and _02";
    EXPECT_EQ(find.at(L"Vase").Count, 0);
    EXPECT_FALSE(find.at(L"Vase").Mesh.IsEmpty());
    EXPECT_EQ(find.at(L"Vase").TextPanel, L"A key");
    ASSERT_EQ(find.count(L"Coin"), 1u);
    // The count of -2 is reported in the log and stored as 0; the item itself stays.
    EXPECT_EQ(find.at(L"Coin").Count, 0);
    EXPECT_EQ(mLog.Count("Invalid count object for predmet Coin"), 1u);
    EXPECT_EQ(find.count(L"Penny"), 0u) << "its file has no model F_Penny";
    EXPECT_EQ(find.count(L"Gone"), 0u) << "its whole-item model F_Gone is missing";
    EXPECT_EQ(mLog.Count("No load model for find predmet Gone"), 1u);

    const auto& push = mLogic.GetPushPredmets();
    ASSERT_EQ(push.count(L"Key"), 1u);
    const SPredmet& key = push.at(L"Key");
    EXPECT_FALSE(key.Mesh.IsEmpty());
    EXPECT_EQ(key.Count, 2) << "the first of two items of a name stays";
    EXPECT_EQ(key.TextPanel, L"A key");
    EXPECT_EQ(key.TextLevelHint, L"Use it on the door");
    EXPECT_EQ(key.KeyTextTips, L"tip");
    EXPECT_EQ(mLogic.GetPredmetLevelHint(L"Key"), L"Use it on the door");
    // Item names are case-sensitive, and an unknown name gives empty text.
    EXPECT_EQ(mLogic.GetPredmetLevelHint(L"key"), L"");
    ASSERT_EQ(push.count(L"Stone"), 1u);
    EXPECT_TRUE(push.at(L"Stone").Mesh.IsEmpty()) << "a one-character Model names no model";
    // A model path that cannot be loaded drops the item, whereas Stone, whose Model is too short
    // to be a path, stays with an empty mesh.
    EXPECT_EQ(push.count(L"Lost"), 0u);
    EXPECT_EQ(mLog.Count("No load model for push predmet Lost"), 1u);
    EXPECT_EQ(mLogic.GetFreePredmets().count(L"Chair"), 1u);

    const auto& replace = mLogic.GetReplacePredmets();
    ASSERT_EQ(replace.count(L"Any"), 1u);
    // The child with an empty name is skipped and the others keep their file order.
    EXPECT_EQ(replace.at(L"Any"), (std::vector<std::wstring>{L"Key", L"Stone"}));
    EXPECT_EQ(replace.count(L"None"), 0u) << "a replace item without push children is not added";
}

// DefKeyValue names the text table for items without a KeyText: Shell reads from "hog", Bird from
// "own". The second Shell is ignored, and entries lacking a name or a text key are not stored, so
// five tags leave two items.
TEST_F(LogicLoadersTest, HiddenObjectItems)
{
    Write("Data/Logic/hog_predmets.xml", R"(<Predmets DefKeyValue="hog">
        <Predmet Name="Shell" NameText="w_shell"/>
        <Predmet Name="Bird" NameText="w_bird" KeyText="own"/>
        <Predmet Name="Shell" NameText="w_bird" KeyText="own"/>
        <Predmet Name="NoText"/>
        <Predmet NameText="w_shell"/>
      </Predmets>)");
    ASSERT_EQ(mLogic.LoadHogPredmets(L"Data\\Logic\\hog_predmets.xml"), 1);
    const auto& hog = mLogic.GetHogPredmets();
    ASSERT_EQ(hog.size(), 2u);
    EXPECT_EQ(hog.at(L"Shell").Text, L"Shell");
    EXPECT_EQ(std::wstring(hog.at(L"Shell").Key.table), L"hog");
    EXPECT_EQ(hog.at(L"Bird").Text, L"Bird");
}

// A level whose description cannot be read fails the list and is freed (the leak check sees it).
TEST_F(LogicLoadersTest, ALevelThatFailsToLoadStopsTheListAndIsFreed)
{
    // No Levels.xml is there yet; a file that exists but has another root tag also returns 0, with
    // a different message.
    EXPECT_EQ(mLogic.LoadLevels(), 0);
    EXPECT_EQ(mLog.Count("No load file for info levels."), 1u);
    Write("Data/Level/Levels.xml", "<Other/>");
    EXPECT_EQ(mLogic.LoadLevels(), 0);
    EXPECT_EQ(mLog.Count("No find teg levels."), 1u);
    {
        // Checks that a scene really fails on a missing description, since the rest of the test
        // depends on it. GTEST_SKIP leaves the test body at once, and the block destroys the probe
        // before the list is loaded.
        CBaseLevel probe(&mCore);
        if (probe.LoadBack(L"Data\\Level\\Missing.xml"))
            GTEST_SKIP() << "scenes do not read their descriptions yet";
    }
    Write("Data/Level/Levels.xml", R"(<Levels><Level Xml="Missing.xml"/><Level Xml="Never.xml"/></Levels>)");
    EXPECT_EQ(mLogic.LoadLevels(), 0);
    EXPECT_EQ(mLog.Count("Load level Missing.xml"), 1u);
    // The second level is not mentioned in the log, which shows that the loop ended at the first
    // failure.
    EXPECT_EQ(mLog.Count("Never.xml"), 0u);
    EXPECT_TRUE(mLevels.empty());
}

// The two loaders report failure differently: LoadRegions returns 0, LoadDialogs a negative
// number. A caller must therefore test dialogs for a positive result, not just for non-zero. An
// empty Dialogs root counts as success.
TEST_F(LogicLoadersTest, RegionsNeedTheirFormAndDialogsFailNegative)
{
    EXPECT_EQ(mLogic.LoadRegions(), 0);
    EXPECT_EQ(mLog.Count("Load form for regions"), 1u);
    EXPECT_LT(mLogic.LoadDialogs(), 0);
    EXPECT_EQ(mLog.Count("No load dialog for gamepanel personages."), 1u);
    Write("Data/Interface/GPDialogs.xml", "<Dialogs/>");
    EXPECT_EQ(mLogic.LoadDialogs(), 1);
}

// Three Game tags leave two entries. Being listed does not mean a game object exists: looking up
// MG1 gives null, and starting it returns 0.
TEST_F(LogicLoadersTest, MiniGamesKeepTheirEmptyNames)
{
    Write("Data/MiniGame/MiniGames.xml",
          R"(<MiniGame><Game Name="MG1"/><Game/><Game Name="MG2"/></MiniGame>)");
    ASSERT_EQ(mLogic.LoadMiniGames(), 1);
    EXPECT_EQ(mMiniGames.size(), 2u);
    EXPECT_EQ(mLogic.FindMiniGame(L"MG1"), nullptr);
    EXPECT_EQ(mLogic.FindMiniGame(L""), nullptr);
    EXPECT_EQ(mLogic.StartMiniGame(L"MG1"), 0);
}
} // namespace
