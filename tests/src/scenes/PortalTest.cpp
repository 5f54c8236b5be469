// Portals of a level: their camera targets read with the groups, the arrow records that script
// opens and deletes, the hover mark and arrow cursor, and the camera move of a click that leaves.

#include "engine/objects/TriangleObject3D.h"
#include "engine/xml/TiXmlDocument.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <gtest/gtest.h>

using merrow::test::CFilled;

namespace
{
// A level whose entries are added by hand, with its episode and camera state open to the test.
// Bind only stores the pointer, so the episode must live longer than the level.
class CPortalLevel : public CFilled<CBaseLevel>
{
public:
    using CFilled<CBaseLevel>::CFilled;
    void Bind(CBaseEpisod* episode) { mEpisode = episode; }
    SBackCamera& Camera() { return mCameraState; }
    // An entry with a hit model at a point.
    int AddHit(const std::wstring& model, const std::wstring& hit, const qelmath::Vec3<float>& at)
    {
        const int index = Add(model, hit);
        auto* triangle = new qelgame::CTriangleObject3D(GetCore());
        triangle->SetPosition3D(at);
        At(index).TriangleObject = triangle;
        return index;
    }
};

// Plays the episode's part in leaving a level. Only names that begin with "beg_camera_" are
// recorded and get cameraAnswer; all others answer 1, so a refusal stops the camera move and not
// the click itself.
class CPortalEpisod : public CBaseEpisod
{
public:
    bool IsSwitching() const override { return switching; }
    int RunAction(const wchar_t* name, int, const SActionLine*, int) override
    {
        if (std::wstring(name).rfind(L"beg_camera_", 0) == 0)
            cameraActions.emplace_back(name);
        return std::wstring(name).rfind(L"beg_camera_", 0) == 0 ? cameraAnswer : 1;
    }
    bool switching = true;
    int cameraAnswer = 1;
    std::vector<std::wstring> cameraActions;
};

// Records the requested cursor kinds in place of changing the cursor, with the hit model given
// last. The tests see 6 for the arrow over an open portal and 0 after a click that leaves.
class CCursorPanel : public CGamePanel
{
public:
    using CGamePanel::CGamePanel;
    int SetCursorKind(int kind, qelgame::CBaseGeometryObject*, qelgame::CTriangleObject3D* hit) override
    {
        kinds.push_back(kind);
        lastHit = hit;
        return 1;
    }
    std::vector<int> kinds;
    qelgame::CTriangleObject3D* lastHit = nullptr;
};

struct Portals : merrow::test::SSceneFixture
{
    Portals()
    {
        // The panel is reached through a global pointer. The destructor clears it before the
        // members are destroyed, so it does not outlive the panel.
        mGamePanel = &panel;
        level.SetName(L"Level_1");
        level.Bind(&episode);
        gate = level.AddHit(L"", L"TPO_Gate", {-300.0f, 0.0f, 0.0f});
        door = level.AddHit(L"", L"TPO_Door", {300.0f, 0.0f, 0.0f});
        bare = level.Add(L"Arch", L"");
        // This hit model is Gate's camera target. It stands at another point than the gate, -400
        // against -300 in x, so a move to the wrong one shows.
        target = level.AddHit(L"", L"TPOC_Gate", {-400.0f, 0.0f, 60.0f});
        TiXmlDocument doc;
        // The portals refer to their entries by index, so the XML can be built only after the
        // entries are added. Gate has a hit model and a target, Door only a hit model, Arch
        // neither.
        const std::string xml = "<Level><Info><portal><Object Name=\"Gate\" ind=\"" + std::to_string(gate) +
                                "\"/><Object Name=\"Door\" ind=\"" + std::to_string(door) +
                                "\"/><Object Name=\"Arch\" ind=\"" + std::to_string(bare) +
                                "\"/></portal></Info></Level>";
        EXPECT_TRUE(doc.Parse(xml));
        EXPECT_EQ(level.LoadLogicInfo(doc.RootElement()), 1);
    }
    ~Portals() override { mGamePanel = nullptr; }

    CCursorPanel panel{core};
    CPortalEpisod episode;
    // Declared after the panel and the episode, so it is destroyed before them.
    CPortalLevel level{core};
    int gate = -1, door = -1, bare = -1, target = -1;
};
} // namespace

TEST_F(Portals, OnlyAPortalWithATpocHitModelHasACameraTarget)
{
    const std::map<int, int> expected = {{gate, target}};
    EXPECT_EQ(level.GetPortalTargets(), expected);
}

TEST_F(Portals, ScriptOpensAndDeletesTheArrowAndOnlyARecordShowsIt)
{
    level.OpenSadanieSimple(L"portal", L"Gate", L"", 0);
    // Opening the same portal a second time must not add a second record.
    level.OpenSadanieSimple(L"portal", L"Gate", L"", 0);
    level.OpenSadanieSimple(L"portal", L"Arch", L"", 0);
    ASSERT_EQ(level.GetPortalArrows().size(), 1u) << "one record per portal, none without a hit model";
    EXPECT_EQ(level.GetPortalArrows()[0].ObjectIndex, gate);
    EXPECT_EQ(level.GetObjects()[gate].Visible, 0) << "a portal draws nothing of its own";
    EXPECT_EQ(level.GetObjects()[gate].PickState, 1);

    level.Hover(gate, L"simple", L"portal", L"Gate");
    EXPECT_EQ(level.GetPortalArrows()[0].Marked, 1);
    ASSERT_FALSE(panel.kinds.empty());
    EXPECT_EQ(panel.kinds.back(), 6);
    EXPECT_EQ(panel.lastHit, level.GetObjects()[gate].TriangleObject);
    panel.kinds.clear();
    // Door is a portal with a hit model, but no script has opened it. Without a record the hover
    // does not reach the cursor.
    level.Hover(door, L"simple", L"portal", L"Door");
    EXPECT_TRUE(panel.kinds.empty()) << "a portal without a record shows no arrow";
    // Only the mark goes; the record stays until the script deletes the portal.
    level.ClearPortalArrowMarks();
    EXPECT_EQ(level.GetPortalArrows()[0].Marked, 0);

    level.DeleteSadanieSimple(L"portal", L"Gate");
    EXPECT_TRUE(level.GetPortalArrows().empty());
}

TEST_F(Portals, AClickThatLeavesMovesTheCameraToTheTargetWhenTheEpisodeAgrees)
{
    struct SCase
    {
        const char* what;
        bool switching;
        int answer;
        bool onGate;
        bool moves;
        // How often the episode is asked. It is 1 when it refuses, because the question comes
        // before the move, and 0 when there is no target or the level is not being left.
        std::size_t actions;
    };
    const SCase cases[] = {
        {"leaving through a portal with a target", true, 1, true, true, 1},
        {"the episode refuses the move", true, 0, true, false, 1},
        {"no target", true, 1, false, false, 0},
        {"not leaving", false, 1, true, false, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The first case leaves the camera in mode 1, and a moving camera is not started again, so
        // each case needs it at rest.
        level.Camera() = SBackCamera{};
        episode.switching = c.switching;
        episode.cameraAnswer = c.answer;
        episode.cameraActions.clear();
        panel.kinds.clear();
        const int index = c.onGate ? gate : door;
        level.Click(index, L"simple", L"portal", c.onGate ? L"Gate" : L"Door");
        EXPECT_EQ(episode.cameraActions.size(), c.actions);
        if (c.actions)
        {
            EXPECT_EQ(episode.cameraActions[0], L"beg_camera_portal_Gate");
        }
        EXPECT_EQ(level.Camera().Mode, c.moves ? 1 : 0);
        if (c.moves)
        {
            // The target is the point of TPOC_Gate (-400, 60), not that of the gate itself (-300,
            // 0).
            EXPECT_FLOAT_EQ(level.Camera().Target.x, -400.0f);
            EXPECT_FLOAT_EQ(level.Camera().Target.z, 60.0f);
            EXPECT_FLOAT_EQ(level.Camera().ZoomTarget, 1.5f);
        }
        // The cursor is put back by any click that leaves, even when the camera does not move.
        if (c.switching)
        {
            ASSERT_FALSE(panel.kinds.empty());
            EXPECT_EQ(panel.kinds.back(), 0);
        }
    }
    // A camera already moving is not restarted.
    episode.switching = true;
    episode.cameraActions.clear();
    // Any move under way will do for this check: the episode must not even be asked.
    level.Camera().Mode = 2;
    level.Click(gate, L"simple", L"portal", L"Gate");
    EXPECT_TRUE(episode.cameraActions.empty());
}
