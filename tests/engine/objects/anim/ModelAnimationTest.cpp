#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/objects/ModelAnimation3D.h"
#include "engine/objects/ModelAnimationManager.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using qelgame::CModelAnimation3D;
using V = qelmath::Vec3<float>;

namespace
{
const wchar_t* const kWalkerFile = L"data\\ANIMATION\\Walker.gltf";

// A core with the null render device over the animation fixtures, the walker file loaded.
class ModelAnimation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core.GetFileSystem()->SetRoot(std::string(MERROW_FIXTURES) + "/anim");
        ASSERT_GE(rs.Init(nullptr, merrow::test::Params(256, 192)), 0);
        ASSERT_GE(core.GetAnimModelManager()->Load(kWalkerFile), 0);
    }

    // The draws of one Render (walker first, then its arm).
    std::vector<qelcore::SDrawRecord> Draws(CModelAnimation3D& a)
    {
        rs.Begin();
        a.Render();
        return rs.GetDrawRecords();
    }
    // Where the walker's origin is drawn.
    V Walker(CModelAnimation3D& a)
    {
        auto d = Draws(a);
        return d.empty() ? V{-1e9f, -1e9f, -1e9f} : d[0].world.GetTranslation();
    }

    merrow::test::CLogCapture log;
    qelgame::CGameCore core{merrow::test::HeadlessCoreOptions()};
    qelcore::CRenderSystem& rs = *core.GetRender();
};

void ExpectNear(const V& a, const V& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

V Row(const qelmath::Mat4<float>& m, int r)
{
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

int gStarts = 0;
int gEnds = 0;
void CountStart(CModelAnimation3D*, const wchar_t*)
{
    ++gStarts;
}
void CountEnd(CModelAnimation3D*, const wchar_t*)
{
    ++gEnds;
}
} // namespace

TEST_F(ModelAnimation, ClipMovesTheNodeHierarchyToItsKeys)
{
    CModelAnimation3D a(&core);
    ASSERT_GE(a.LoadAnimation(L"Walker", 3, nullptr), 0);
    a.LoadTransformForMesh();
    ExpectNear(a.GetPosition3D(), {100, 0, 50});
    // The rest box is the walker's quad and the arm's beside it, relative to the root.
    const auto box = a.GetAABBox(1);
    ExpectNear(box.min, {90, 0, 40});
    ExpectNear(box.max, {135, 0, 60});

    ASSERT_GE(a.Play(L"Walker", 1, 0, 0.0f, nullptr, nullptr), 0);
    EXPECT_EQ(a.IsState(), 1);
    struct
    {
        float dt;
        V walker;
        float armTurn; // degrees, the arm's turn about y (glTF's sense)
    } steps[] = {
        {0.0f, {100, 0, 50}, 0.0f},   {0.5f, {150, 0, 50}, 22.5f},  {0.5f, {200, 0, 50}, 45.0f},
        {0.5f, {200, 0, 100}, 67.5f}, {0.5f, {200, 0, 150}, 90.0f},
    };
    float t = 0.0f;
    for (const auto& s : steps)
    {
        a.Update(s.dt, nullptr);
        t += s.dt;
        SCOPED_TRACE(t);
        auto d = Draws(a);
        ASSERT_EQ(d.size(), 2u);
        ExpectNear(d[0].world.GetTranslation(), s.walker);
        // The arm hangs 30 units right of the walker and turns about its own origin (slerp, so the
        // angle grows evenly).
        ExpectNear(d[1].world.GetTranslation(), s.walker + V{30, 0, 0});
        const float r = s.armTurn * 3.14159265f / 180.0f;
        ExpectNear(Row(d[1].world, 0), {std::cos(r), 0, -std::sin(r)});
    }
    EXPECT_EQ(a.IsState(), 2);

    // Without the file's placement the clip moves the model relative to the object.
    CModelAnimation3D b(&core);
    ASSERT_GE(b.LoadAnimation(L"Walker"), 0);
    b.SetPosition3D({10, 0, 0});
    ExpectNear(Walker(b), {10, 0, 0});
    b.Play(L"Walker", 1, 0, 0.5f);
    ExpectNear(Walker(b), {60, 0, 0});
}

TEST_F(ModelAnimation, LoopsWrapOnceClipsEndRestartAndQueueFollow)
{
    CModelAnimation3D a(&core);
    ASSERT_GE(a.LoadAnimation(L"Walker"), 0);
    a.LoadTransformForMesh();

    a.PlayLoop(L"Walker", 1, 0, 0.0f, nullptr, nullptr);
    for (int i = 0; i < 5; ++i)
        a.Update(0.5f, nullptr);
    EXPECT_EQ(a.IsState(), 1);
    ExpectNear(Walker(a), {150, 0, 50}); // 2.5 s into a 2 s loop
    a.Update(4.0f, nullptr);             // several cycles in one step
    ExpectNear(Walker(a), {150, 0, 50});

    // restart 0 keeps a playing clip where it is; restart 1 starts it over.
    a.PlayLoop(L"Walker", 0, 0, 0.0f);
    ExpectNear(Walker(a), {150, 0, 50});
    a.PlayLoop(L"Walker", 1, 0, 0.0f);
    ExpectNear(Walker(a), {100, 0, 50});

    // A once-clip ends in state 2 holding its last pose; the callbacks see it start and end.
    gStarts = gEnds = 0;
    a.Play(L"Walker", 1, 0, 0.0f, &CountStart, &CountEnd);
    a.Update(3.0f, nullptr);
    EXPECT_EQ(a.IsState(), 2);
    ExpectNear(Walker(a), {200, 0, 150});
    EXPECT_EQ(gStarts, 1);
    EXPECT_EQ(gEnds, 1);
    a.Update(1.0f, nullptr);
    EXPECT_EQ(gEnds, 1);

    // The empty follow-up: at the end the model goes back to rest, still state 2.
    a.Play(L"Walker", 1, 0, 0.0f);
    a.Play(L"", 0, 0, 0.0f);
    EXPECT_EQ(a.IsState(), 1);
    a.Update(2.5f, nullptr);
    EXPECT_EQ(a.IsState(), 2);
    ExpectNear(Walker(a), {100, 0, 50});

    // A queued clip starts when the current one ends, a looped one at the end of its cycle.
    a.Play(L"Jump", 1, 0, 0.0f);
    a.PlayLoop(L"Walker", 1, 1, 0.5f);
    a.Update(0.75f, nullptr);
    ExpectNear(Walker(a), {100, 0, 80});
    a.Update(0.5f, nullptr);
    EXPECT_EQ(a.IsState(), 1);
    ExpectNear(Walker(a), {150, 0, 50}); // the walk from its start time
    a.Play(L"Jump", 1, 1, 0.0f);
    a.Update(1.0f, nullptr);
    ExpectNear(Walker(a), {200, 0, 100}); // still walking: the cycle has not ended
    a.Update(0.5f, nullptr);
    ExpectNear(Walker(a), {100, 0, 50}); // the jump began at the cycle's end

    a.Stop(0);
    EXPECT_EQ(a.IsState(), 0);
    ExpectNear(Walker(a), {100, 0, 50});
    a.Update(1.0f, nullptr);
    ExpectNear(Walker(a), {100, 0, 50});
}

TEST_F(ModelAnimation, StepCubicAndScaleTracks)
{
    CModelAnimation3D a(&core);
    ASSERT_GE(a.LoadAnimation(L"Walker"), 0);
    a.LoadTransformForMesh();
    struct
    {
        const wchar_t* clip;
        float t;
        V walker;
        float scale;
    } cases[] = {
        {L"Jump", 0.25f, {100, 0, 50}, 1}, {L"Jump", 0.5f, {100, 0, 80}, 1},
        {L"Jump", 0.99f, {100, 0, 80}, 1}, {L"Slide", 0.25f, {115.625f, 0, 50}, 1},
        {L"Slide", 0.5f, {150, 0, 50}, 1}, {L"Grow", 0.5f, {100, 0, 50}, 2},
        {L"Grow", 1.0f, {100, 0, 50}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.t);
        ASSERT_GE(a.Play(c.clip, 1, 0, c.t), 0);
        auto d = Draws(a);
        ASSERT_FALSE(d.empty());
        ExpectNear(d[0].world.GetTranslation(), c.walker);
        EXPECT_NEAR(Row(d[0].world, 0).Length(), c.scale, 1e-4f);
    }
}

TEST_F(ModelAnimation, BlendReachesTheTargetPoseAfterAQuarterSecond)
{
    CModelAnimation3D a(&core);
    ASSERT_GE(a.LoadAnimation(L"Walker"), 0);
    a.LoadTransformForMesh();
    a.PlayLoop(L"Walker", 1, 0, 1.0f);
    ExpectNear(Walker(a), {200, 0, 50});

    a.PlayBlend(L"Jump", 1, 0, 0.0f);
    ExpectNear(Walker(a), {200, 0, 50}); // the pose shown at the call
    a.Update(0.125f, nullptr);
    ExpectNear(Walker(a), {150, 0, 50}); // halfway to the jump's (100, 0, 50)
    a.Update(0.125f, nullptr);
    ExpectNear(Walker(a), {100, 0, 50});
    a.Update(0.3f, nullptr);
    ExpectNear(Walker(a), {100, 0, 80}); // the clip alone from now on
    EXPECT_EQ(a.IsState(), 1);

    // The blended follow-up fades back to rest once the clip has ended.
    a.PlayBlend(L"Walker", 1, 0, 1.9f);
    a.PlayBlend(L"", 0, 0, 0.0f);
    a.Update(0.3f, nullptr); // blend done, clip ended: fading from (200, 0, 150) to rest
    EXPECT_EQ(a.IsState(), 2);
    ExpectNear(Walker(a), {200, 0, 150});
    a.Update(0.125f, nullptr);
    ExpectNear(Walker(a), {150, 0, 100});
    a.Update(0.2f, nullptr);
    ExpectNear(Walker(a), {100, 0, 50});
}

TEST_F(ModelAnimation, DrawingFollowsAlphaSettingsOverlayAnd2D)
{
    CModelAnimation3D a(&core);
    ASSERT_GE(a.LoadAnimation(L"Walker"), 0);
    a.SetAlpha(L"Arm", 0.5f);
    auto d = Draws(a);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FLOAT_EQ(d[0].colour.w, 1.0f);
    EXPECT_FLOAT_EQ(d[1].colour.w, 0.5f);
    a.SetAlpha(L"Jump", 0.25f); // a clip's name: the whole model
    a.SetAlpha(0.5f);           // times the object alpha
    d = Draws(a);
    EXPECT_FLOAT_EQ(d[0].colour.w, 0.125f);
    EXPECT_FLOAT_EQ(d[1].colour.w, 0.125f);

    const int glow = rs.GetRenderSetingsManager()->LoadSetingsFromText(
                         R"(<S><Seting Name="MT_GLOW" SrcBlend="ONE" DestBlend="ONE"/></S>)", L"test") >= 0
                         ? rs.GetRenderSetingID(L"MT_GLOW")
                         : -1;
    ASSERT_GT(glow, 0);
    a.SetRenderSeting(L"Arm", glow);
    a.SetRender2D(1);
    rs.Begin();
    a.RenderAsOverlay(0.5f);
    d = rs.GetDrawRecords();
    ASSERT_EQ(d.size(), 2u);
    for (const auto& r : d)
    {
        EXPECT_EQ(r.info.mode, qelcore::EDrawMode::Overlay);
        EXPECT_TRUE(r.info.render2D);
    }
    d = Draws(a);
    EXPECT_NE(d[0].info.settingId, glow);
    EXPECT_EQ(d[1].info.settingId, glow);

    // Unloaded meshes come back at the next draw, with one line in the log.
    a.UnLoad(0x3);
    EXPECT_EQ(Draws(a).size(), 2u);
    EXPECT_EQ(Draws(a).size(), 2u);
    EXPECT_EQ(log.Count("loading it again"), 1u);

    a.SetVisible(0);
    EXPECT_TRUE(Draws(a).empty());
}

TEST_F(ModelAnimation, BadInputIsLoggedAndLeavesObjectsUsable)
{
    qelgame::CModelAnimationManager& m = *core.GetAnimModelManager();
    EXPECT_GE(m.Load(L"Data/Animation/walker.GLTF"), 0); // loaded already: no work
    EXPECT_LT(m.Load(L"Data\\Animation\\missing.gltf"), 0);
    EXPECT_LT(m.Load(L"Data\\Animation\\broken.gltf"), 0);
    EXPECT_LT(m.Load(nullptr), 0);
    EXPECT_EQ(log.Count("missing.gltf"), 1u);
    EXPECT_EQ(log.Count("broken.gltf"), 1u);

    CModelAnimation3D a(&core);
    EXPECT_LT(a.LoadAnimation(L"Nobody"), 0);
    EXPECT_EQ(log.Count("Nobody"), 1u);
    EXPECT_LT(a.Play(L"Walker"), 0);
    a.Update(1.0f, nullptr);
    a.Stop(0);
    EXPECT_TRUE(Draws(a).empty());
    EXPECT_TRUE(a.GetAABBox(0).IsEmpty());

    ASSERT_GE(a.LoadAnimation(L"Walker"), 0);
    a.LoadTransformForMesh();
    a.PlayLoop(L"Walker", 1, 0, 0.5f);
    EXPECT_LT(a.Play(L"NoSuchClip"), 0);
    EXPECT_EQ(log.Count("NoSuchClip"), 1u);
    EXPECT_EQ(a.IsState(), 1); // the playing clip goes on
    ExpectNear(Walker(a), {150, 0, 50});
    a.Update(-1.0f, nullptr);
    a.Update(std::nanf(""), nullptr);
    ExpectNear(Walker(a), {150, 0, 50});

    // A model without clips binds, and has nothing to play; the model's name names no clip then.
    CModelAnimation3D flag(&core);
    ASSERT_GE(flag.LoadAnimation(L"Flag"), 0);
    EXPECT_LT(flag.PlayLoop(L"Flag"), 0);
    EXPECT_EQ(flag.IsState(), 0);
    EXPECT_EQ(Draws(flag).size(), 1u);

    a.Release();
    EXPECT_TRUE(Draws(a).empty());
    EXPECT_EQ(a.IsState(), 0);
}

TEST_F(ModelAnimation, WeightsTracksMorphTheMeshVertices)
{
    ASSERT_GE(core.GetAnimModelManager()->Load(L"Data\\Animation\\morph.gltf"), 0);
    CModelAnimation3D a(&core);
    ASSERT_GE(a.LoadAnimation(L"Blob"), 0);
    // The first corner of the quad, as drawn: rest (-10, 0, 10); target 0 adds (0, 0, 10), target 1
    // (20, 0, 0).
    auto corner = [&]()
    {
        const auto d = Draws(a);
        V v{-1e9f, -1e9f, -1e9f};
        if (d.size() == 1 && d[0].vertexBytes.size() >= 12)
            std::memcpy(&v, d[0].vertexBytes.data(), 12);
        return v;
    };
    ExpectNear(corner(), {-10, 0, 10});
    ASSERT_GE(a.Play(L"Blob"), 0);
    a.Update(0.5f, nullptr);
    ExpectNear(corner(), {-5, 0, 15}); // weights (0.5, 0.25)
    a.Update(1.0f, nullptr);
    ExpectNear(corner(), {0, 0, 20}); // the clip's end holds (1, 0.5)
    // Cross-fading back to the rest pose blends the weights too.
    a.PlayBlend(L"");
    a.Update(0.125f, nullptr);
    ExpectNear(corner(), {-5, 0, 15});
    a.Stop(0);
    ExpectNear(corner(), {-10, 0, 10});

    // Each object morphs its own vertices.
    CModelAnimation3D b(&core);
    ASSERT_GE(b.LoadAnimation(L"Blob"), 0);
    ASSERT_GE(b.Play(L"Blob", 1, 0, 1.0f), 0);
    rs.Begin();
    b.Render();
    ExpectNear(corner(), {-10, 0, 10});
}
