// Every sample scene reads to the same tables from its binary twin as from its XML description, and
// so does a description built to hold each of the reader's skip rules.
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "src/scenes/BaseBack.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/AppConfig.h"
#include "src/shell/GameState.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/SceneTwinTool.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kRoot = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";

// A scene that can be told to read its XML only, as after a failed twin.
class CSceneReader : public CBaseBack
{
public:
    explicit CSceneReader(qelgame::CGameCore* core, bool xmlOnly) : CBaseBack(core)
    {
        mForceXml = xmlOnly ? 1 : 0;
    }
};

// A level read the same way: its portal camera targets come with its groups.
class CLevelReader : public CBaseLevel
{
public:
    explicit CLevelReader(qelgame::CGameCore* core, bool xmlOnly) : CBaseLevel(core)
    {
        mForceXml = xmlOnly ? 1 : 0;
    }
};

std::string Narrow(const std::wstring& s)
{
    return qelcore::WideToUtf8(s);
}

// Everything the description puts into the scene, one line per item, so a difference reads as a diff.
std::string Tables(const CBaseBack& b)
{
    std::ostringstream o;
    o << "files " << Narrow(b.GetFileRender()) << " " << Narrow(b.GetFileTriangle()) << "\n";
    int i = 0;
    for (const SBackObject& e : b.GetObjects())
        o << "entry " << i++ << " [" << Narrow(e.NameModel) << "] [" << Narrow(e.TriangleModel) << "] "
          << e.Visible << e.TriVisible << e.PickState << e.LoadStatic << e.FollowCamera << e.Render2D
          << e.ZEnable << e.RenderHook << e.Update << e.RenderMode << e.KeepOnUnLoad << e.AlwaysPick
          << e.FormOwned << e.Video << " " << e.Speed << (e.RenderObject ? " R" : "")
          << (e.TriangleObject ? " T" : "") << "\n";
    for (const auto& [name, index] : b.GetModelIndex())
        o << "model " << Narrow(name) << " " << index << "\n";
    for (const auto& [name, index] : b.GetTriangleIndex())
        o << "hit " << Narrow(name) << " " << index << "\n";
    for (const auto& [prefix, objects] : b.GetSimpleGroups())
        for (const SSimpleObjectInfo& s : objects)
            o << "simple [" << Narrow(prefix) << "] " << Narrow(s.Name) << " " << s.ind << " " << s.ind_sel
              << "\n";
    for (const auto& [prefix, objects] : b.GetComplexGroups())
        for (const SComplexObjectInfo& c : objects)
        {
            o << "complex [" << Narrow(prefix) << "] " << Narrow(c.Name);
            for (const SKusokInfo& k : c.Kusok)
                o << " (" << k.num << " " << k.ind << " " << k.ind_sel << ")";
            o << " in play " << c.KusokInPlay.size() << "\n";
        }
    return o.str();
}

struct SCore
{
    // With a configuration, its folders as the game sets them up; without, paths from the root.
    SCore(const std::string& root, bool configured) : core(merrow::test::HeadlessCoreOptions())
    {
        core.GetFileSystem()->SetRoot(root);
        if (configured && config.Load(L"DataLoc\\config.xml"))
            config.InitFileSystem(core.GetFileSystem(), L"en");
    }
    qelgame::CGameCore core;
    CAppConfig config;
};

// Reads a scene from its twin and from its XML; answers both tables, the twin's first.
std::pair<std::string, std::string> ReadBoth(qelgame::CGameCore& core, const std::wstring& scene)
{
    mLevelsFromDat = mLevelsFromXml = 1;
    CSceneReader twin(&core, false);
    EXPECT_EQ(twin.ReadSceneLists(scene.c_str()), 1) << Narrow(scene);
    EXPECT_EQ(twin.IsForceXml(), 0) << Narrow(scene) << ": the twin failed and the XML was read";
    EXPECT_EQ(mLevelsFromDat, 1) << Narrow(scene) << " was read from XML";
    CSceneReader xml(&core, true);
    EXPECT_EQ(xml.ReadSceneLists(scene.c_str()), 1) << Narrow(scene);
    EXPECT_EQ(mLevelsFromDat, 0) << Narrow(scene) << ": the XML reader clears the flag";
    return {Tables(twin), Tables(xml)};
}

TEST(SampleSceneTwins, EveryListedSceneReadsTheSameFromItsTwinAndItsXml)
{
    SCore c(kRoot.string(), true);
    // Every scene with the kind of its list: a room leaves through a portal or a hidden-object entry,
    // a hidden-object scene (its file name ends in "_Hog") holds its word list.
    std::vector<std::pair<std::wstring, bool>> scenes;
    for (const auto& [list, folder, element] :
         {std::tuple{"Level/Levels.xml", L"Data\\Level\\", "Level"},
          std::tuple{"Regions/Regions.xml", L"Data\\Regions\\", "Region"}})
    {
        pugi::xml_document doc;
        if (!doc.load_file((kRoot / "Data" / list).c_str()))
            continue;
        for (pugi::xml_node n : doc.document_element().children(element))
            scenes.emplace_back(folder + qelcore::Utf8ToWide(n.attribute("Xml").value()),
                                std::string_view(element) == "Level");
    }
    ASSERT_GE(scenes.size(), 3u) << "the two rooms and the chest's region";
    for (const auto& [scene, level] : scenes)
    {
        const auto [twin, xml] = ReadBoth(c.core, scene);
        EXPECT_EQ(twin, xml) << Narrow(scene);
        EXPECT_NE(twin.find("entry 1 "), std::string::npos) << Narrow(scene) << " has entries:\n" << twin;
        if (level && Narrow(scene).ends_with("_Hog.xml"))
        {
            EXPECT_TRUE(twin.find("complex [hog]") != std::string::npos ||
                        twin.find("complex [hog2]") != std::string::npos)
                << Narrow(scene) << " has a word list";
        }
        else if (level)
        {
            EXPECT_TRUE(twin.find("simple [portal]") != std::string::npos ||
                        twin.find("simple [hog]") != std::string::npos)
                << Narrow(scene) << " has a portal or a hidden-object entry";
        }
    }
}

TEST(SampleSceneTwins, EachRoomsPortalHasItsCameraTargetFromTheTwinAndTheXml)
{
    SCore c(kRoot.string(), true);
    for (const auto& [scene, portal, target] :
         {std::tuple{L"Data\\Level\\Back_1.xml", L"TPO_Back_2", L"TPOC_Back_2"},
          std::tuple{L"Data\\Level\\Back_2.xml", L"TPO_Back_1", L"TPOC_Back_1"}})
    {
        for (bool xmlOnly : {false, true})
        {
            SCOPED_TRACE(Narrow(scene) + (xmlOnly ? " xml" : " twin"));
            CLevelReader level(&c.core, xmlOnly);
            ASSERT_EQ(level.ReadSceneLists(scene), 1);
            const std::map<int, int> expected = {
                {level.IndexByTriangleName(portal), level.IndexByTriangleName(target)}};
            EXPECT_EQ(level.GetPortalTargets(), expected);
        }
    }
}

// One description holding every rule: an entry with neither name, a repeated model name (the first
// keeps the index), "find" and "Find", objects without or with an empty name, a complex object whose
// pieces all fail, pieces and objects whose indexes lie outside the table, names in any case.
TEST(SampleSceneTwins, TheSkipRulesGiveTheSameTablesInBothForms)
{
    if (!testsupport::HavePython())
        GTEST_SKIP() << "python3 is not installed";
    merrow::test::TempDir dir;
    fs::create_directories(dir / "Data/Level");
    std::ofstream(dir / "Data/Level/Back_7.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<level FileRender="r.QELM" filetriangle="t.QELT">
  <renderobject>
    <Object NameModel="S_a" TriangleModel="T_a"/>
    <Object/>
    <OBJECT nameModel="S_a" TriangleModel="T_c"/>
    <Object TriangleModel="T_b" NameModel=""/>
    <Object NameModel="Привет"/>
  </renderobject>
  <Info>
    <find><Object Name="k" ind="0"/><Object ind="1"/><Object Name="" ind="1"/><Object Name="far" ind="4"/></find>
    <Find><Object Name="k2" ind=" 0x2" ind_sel="1"/><Object Name="bad_sel" ind="1" ind_sel="7"/></Find>
    <hog>
      <Object Name="h"><Kusok num="1"/><Kusok num="2"/></Object>
      <Object Name="h2"><Kusok num="2" ind="2" IND_SEL="0"/><kusok num="1" ind="0"/><Kusok num="3" ind="-2"/></Object>
      <Object Name="gone"><Kusok num="1" ind="9"/></Object>
    </hog>
    <find><Object Name="k3" ind="-0"/></find>
  </Info>
</level>)";
    ASSERT_TRUE(testsupport::MakeSceneTwin(dir / "Data/Level/Back_7.xml", dir / "Data/Level/Back_7.dat"));
    SCore c(dir.Str(), false);
    const auto [twin, xml] = ReadBoth(c.core, L"Data\\Level\\Back_7.xml");
    EXPECT_EQ(twin, xml);
    const std::string expected = "files r.QELM t.QELT\n";
    EXPECT_EQ(twin.rfind(expected, 0), 0u) << twin;
    for (const char* line :
         {"model S_a 0\n", "hit T_c 1\n", "hit T_b 2\n", "simple [Find] k2 2 1\n", "simple [find] k 0 -1\n",
          "simple [find] k3 0 -1\n", "complex [hog] h2 (2 2 0) (1 0 -1) in play 0\n"})
        EXPECT_NE(twin.find(line), std::string::npos) << line << " in\n" << twin;
    for (const char* gone : {"entry 4 ", "far", "bad_sel", "gone", "complex [hog] h ", "(3 "})
        EXPECT_EQ(twin.find(gone), std::string::npos) << gone << " in\n" << twin;
}
} // namespace
