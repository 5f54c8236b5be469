// The sample's rooms as the game runs them: read from their twins, loaded with their companions,
// started, drawn, unloaded and loaded again (under ASan nothing freed is drawn, nothing leaks), with
// no complaint in the log but the scene objects whose classes are still stand-ins.
#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/render/RenderSystem.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/AppConfig.h"
#include "src/shell/GameState.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kRoot = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";

struct SRoom
{
    const char* name;
    const wchar_t* path;
    // What the log may say: the "_anim" objects whose classes are stand-ins, once per load.
    std::vector<std::string> standIns;
    // Entries drawn by an "_anim" object or a form child after loading, and those left without one.
    std::vector<const wchar_t*> drawnByCompanions, leftEmpty;
    // Its path objects, and what it draws at least before any task is open.
    std::size_t pathObjects = 1;
    std::size_t minDrawn = 4;
};

const SRoom kRooms[] = {
    {"Back_1", L"Data\\Level\\Back_1.xml", {}, {L"PE_B1_candle", L"S_B1_glint", L"S_B1_bell"}, {L"S_B1_fan"}},
    {"Back_2",
     L"Data\\Level\\Back_2.xml",
     {},
     {L"S_B2_lamp", L"PE_B2_glints", L"S_B2_lever", L"S_B2_flash_0", L"S_B2_arc_1", L"S_B2_picture",
      L"S_B2_drip", L"S_B2_water", L"S_B2_bird", L"S_B2_lantern"},
     {L"S_B2_wheel"}},
    // The hidden-object scenes and the hall: no companions; the backdrop and the decor draw.
    {"Back_2_Hog", L"Data\\Level\\Back_2_Hog.xml", {}, {}, {}, 0, 2},
    // The hall's tree takes over its crown; the movers, modifiers, keyframed bat, torch and the perched
    // bird's animation list replace their entries' models.
    {"Back_10",
     L"Data\\Level\\Back_10.xml",
     {},
     {L"S_B10_tree", L"S_B10_bat", L"S_B10_sign_hook_8", L"S_B10_reflection", L"S_B10_boat", L"S_B10_rays",
      L"S_B10_leaves", L"S_B10_keybat", L"S_B10_torch", L"S_B10_perch"},
     {L"S_B10_crown", L"S_B10_crown_top"},
     0,
     9},
    {"Back_10_Hog", L"Data\\Level\\Back_10_Hog.xml", {}, {}, {}, 0, 1},
    // The balance scales off the hall: no companions.
    {"Back_41_MG25", L"Data\\Level\\Back_41_MG25.xml", {}, {}, {}, 0, 2},
    // The memory game: every tile a flip-book; the tiles and their glows draw.
    {"Back_24_MG11", L"Data\\Level\\Back_24_MG11.xml", {}, {L"O_plitkaA1_01", L"O_plitkaB12_01"}, {}, 0, 25},
    {"Back_2_MG", L"Data\\Level\\Back_2_MG.xml", {}, {}, {}, 0, 2},
    {"Back_10_MG", L"Data\\Level\\Back_10_MG.xml", {}, {}, {}, 0, 2},
    {"Back_14_MG", L"Data\\Level\\Back_14_MG.xml", {}, {L"part_Krygi"}, {}, 0, 2},
    {"Back_12_MG17", L"Data\\Level\\Back_12_MG17.xml", {}, {}, {}, 0, 2},
};

class SampleRoom : public ::testing::TestWithParam<SRoom>
{
protected:
    SampleRoom() : core(merrow::test::HeadlessCoreOptions())
    {
        qelcore::InitDebugSystem(logDir.Path().wstring().c_str(), L"log.html");
        core.GetFileSystem()->SetRoot(kRoot.string());
        config.Load(L"DataLoc\\config.xml");
        config.InitFileSystem(core.GetFileSystem(), L"en");
        qelcore::SDevInitParams p;
        p.first = 1;
        p.width = 1024;
        p.height = 768;
        p.format = 22;
        rs().Init(nullptr, p);
        rs().Set2DSizeInfo(1024, 768);
        rs().Set2DOrthoInfo(1024, 768);
        rs().GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1);
        config.InitRenderSystem(&rs(), L"en");
        core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml");
    }
    ~SampleRoom() override { qelcore::ShutdownDebugSystem(); }

    qelcore::CRenderSystem& rs() { return *core.GetRender(); }

    // A few frames as the level runs them; the draws of the last one.
    std::size_t Frames(CBaseLevel& level)
    {
        for (int i = 0; i < 3; ++i)
        {
            rs().Clear();
            rs().Begin();
            level.Update(1.0f / 30.0f, nullptr);
            level.Render();
            rs().End();
        }
        return rs().GetDrawRecords().size();
    }

    std::vector<std::string> Complaints()
    {
        qelcore::ShutdownDebugSystem(); // flushes the log
        auto c = merrow::test::Complaints(merrow::test::ReadAll(logDir.Path() / "log.html"));
        qelcore::InitDebugSystem(logDir.Path().wstring().c_str(), L"log2.html");
        return c;
    }

    merrow::test::TempDir logDir;
    qelgame::CGameCore core;
    CAppConfig config;
};

TEST_P(SampleRoom, LoadsFromItsTwinDrawsAndLoadsAgainAfterUnLoad)
{
    const SRoom& room = GetParam();
    CBaseLevel level(&core);
    mLevelsFromDat = mLevelsFromXml = 1;
    ASSERT_EQ(level.LoadBack(room.path), 1);
    EXPECT_EQ(mLevelsFromDat, 1) << "read from the twin";
    EXPECT_EQ(mLevelsFromXml, 0);
    ASSERT_EQ(level.Load(1), 1);
    auto entry = [&](const wchar_t* model) -> const SBackObject&
    { return level.GetObjects().at(static_cast<std::size_t>(level.IndexByModelName(model))); };
    auto checkCompanions = [&]
    {
        for (const wchar_t* model : room.drawnByCompanions)
            EXPECT_NE(entry(model).RenderObject, nullptr) << qelcore::WideToUtf8(model);
        for (const wchar_t* model : room.leftEmpty)
            EXPECT_EQ(entry(model).RenderObject, nullptr) << qelcore::WideToUtf8(model);
        ASSERT_EQ(level.GetPathObjects().size(), room.pathObjects);
        for (const auto& path : level.GetPathObjects())
            EXPECT_EQ(path.Objects.size(), 1u);
    };
    checkCompanions();
    level.StartBack(1);
    // With no task state yet every task object waits, hidden, for its task.
    for (const auto& [kind, list] : level.GetSimpleGroups())
        for (const SSimpleObjectInfo& o : list)
            EXPECT_EQ(level.GetObjects()[static_cast<std::size_t>(o.ind)].Visible, 0)
                << qelcore::WideToUtf8(o.Name);
    const std::size_t first = Frames(level);
    EXPECT_GE(first, room.minDrawn) << "the backdrop, the decor and the effects draw";

    level.UnLoad(1);
    ASSERT_EQ(level.Load(1), 1);
    checkCompanions();
    level.StartBack(1);
    EXPECT_EQ(Frames(level), first) << "the second visit draws what the first drew";

    std::vector<std::string> expected;
    for (const std::string& s : room.standIns)
        for (int load = 0; load < 2; ++load)
            expected.push_back("error: " + s);
    std::vector<std::string> said;
    for (const std::string& c : Complaints())
        said.push_back(c.substr(0, c.find(" (")));
    EXPECT_EQ(said, expected);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SampleRoom, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<SRoom>& info)
                         { return std::string(info.param.name); });
} // namespace
