// Light shafts: the dust layers' drift, the brightness walk between its two levels, and the draws
// (plain, then one per layer with camera-space coordinates on stage 1, restored afterwards).

#include "src/objects/LuchiPil.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Loads light shafts from short XML bodies and follows their two moving parts, the dust layers and
// the brightness, through Update into the draws. The fixture writes one model, S_rays, with a
// material alpha of 0.4, the level the brightness starts from. Make wraps the given child elements
// in a Properties element that names this model. Pil children become layers with a texture matrix
// each, while a Luchi child sets the ranges of the brightness.
struct LuchiPil : SObjectFixture
{
    LuchiPil() { Write("room.QELM", CModelWriter().Quad("S_rays", 200, 300, -100, 4, 50, 0.4f).Text()); }

    std::unique_ptr<CLuchiPil> Make(const std::string& body, const std::string& attrs = "")
    {
        auto o = std::make_unique<CLuchiPil>(core);
        EXPECT_EQ(o->Load(Props("<Properties NameModel=\"S_rays\" " + attrs + ">" + body + "</Properties>"),
                          L"room.QELM", 0, nullptr),
                  0);
        return o;
    }
};

TEST_F(LuchiPil, DustLayersDriftAndWrapWithinOneTextureHeight)
{
    // The second element is written in lower case and still counts as a layer.
    auto o = Make(R"(<Pil du="0.25" su="0.01" sv="0.02" Speed="0.5"/><pil Speed="3.5"/>)");
    ASSERT_EQ(o->GetLayers().size(), 2u);
    // Half a height per step: 0, -0.5, -1, then -1.5 wraps to -0.5. Exactly -1 is left as it is.
    const std::vector<float> slow = {-0.5f, -1.0f, -0.5f, -1.0f};
    for (float expected : slow)
    {
        o->Update(1.0f, nullptr);
        EXPECT_NEAR(o->GetLayers()[0].drift, expected, 1e-5f);
    }
    const SPil& a = o->GetLayers()[0];
    EXPECT_FLOAT_EQ(a.transform.m[0][0], 0.01f);
    EXPECT_FLOAT_EQ(a.transform.m[1][1], 0.02f);
    EXPECT_FLOAT_EQ(a.transform.m[2][0], 0.25f);
    EXPECT_FLOAT_EQ(a.transform.m[2][1], a.drift);
    // A fast layer that passes several heights in one step stays within one.
    EXPECT_GE(o->GetLayers()[1].drift, -1.0f);
    // At 3.5 a second one step covers three and a half heights; adding back a single one would
    // leave -2.5, outside the range.
    EXPECT_LE(o->GetLayers()[1].drift, 0.0f);
}

TEST_F(LuchiPil, BrightnessWandersOnlyWithBothRangesAndStopsAtItsTarget)
{
    // The model's own material alpha (0.4) without a time range.
    auto still = Make(R"(<Luchi MinAlpha="0.3" MaxAlpha="0.8"/>)");
    for (int i = 0; i < 40; ++i)
        still->Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(still->GetBrightness(), 0.4f);

    // One level given twice is no range either.
    auto up = Make(R"(<Luchi MinDTime="5" MaxDTime="6" MinAlpha="0.6" MaxAlpha="0.6" Speed="2"/>)");
    up->Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(up->GetBrightness(), 0.4f); // the alpha pair is no range

    auto walk = Make(R"(<Luchi MinDTime="5" MaxDTime="6" MinAlpha="0.5" MaxAlpha="0.7" Speed="2"/>)");
    walk->Update(0.0f, nullptr); // draws a target above 0.4
    float last = walk->GetBrightness();
    // These 20 steps make 1 s, well short of the 5 given as MinDTime, so no second target is drawn
    // and the level can only rise or hold.
    for (int i = 0; i < 20; ++i)
    {
        walk->Update(0.05f, nullptr);
        EXPECT_GE(walk->GetBrightness(), last);
        last = walk->GetBrightness();
    }
    EXPECT_GE(last, 0.5f);
    EXPECT_LE(last, 0.7f);
    walk->Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(walk->GetBrightness(), last); // held until the next change
    // The new alpha reaches the material without another Update, as a factor on the brightness: a
    // level of 0.6 would give 0.3.
    walk->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(walk->GetMesh().GetD3DMaterial(0).Diffuse.a, 0.5f * last);
    EXPECT_FLOAT_EQ(walk->GetMesh().GetD3DMaterial(0).Ambient.a, 0.5f * last);
}

TEST_F(LuchiPil, DrawsTheShaftOnceAndOncePerLayerWithCameraSpaceDust)
{
    // A Pil without attributes still makes a layer, so three layers and the plain shaft give four
    // draws, the layers in file order.
    auto o = Make(R"(<Pil Speed="0.1" su="0.01"/><Pil/><Pil du="0.5"/>)");
    o->Update(0.5f, nullptr);
    o->Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_FALSE(draws[0].stage[1].cameraSpaceCoords);
    const int luchi = rs.GetRenderSetingID(L"MT_LUCHI_PIL");
    for (std::size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(draws[i].info.settingId, luchi);
        EXPECT_TRUE(draws[i].stage[1].cameraSpaceCoords);
        EXPECT_TRUE(draws[i].stage[1].transform);
        EXPECT_FLOAT_EQ(draws[i].world.m[3][0], -100.0f);
    }
    EXPECT_FLOAT_EQ(draws[1].stage[1].matrix.m[0][0], 0.01f);
    // Drift after one update: 0.5 s at 0.1 a second, downwards.
    EXPECT_FLOAT_EQ(draws[1].stage[1].matrix.m[2][1], -0.05f);
    EXPECT_FLOAT_EQ(draws[3].stage[1].matrix.m[2][0], 0.5f);
    // Camera-space coordinates are selected through this same state; 1 is the Direct3D default for
    // stage 1, its own coordinate set.
    EXPECT_EQ(rs.GetTextureStageState(1, D3DTSS_TEXCOORDINDEX), 1u);
    EXPECT_EQ(rs.GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), D3DTTFF_DISABLE);
}

TEST_F(LuchiPil, BadEntriesFailOrLoadEmpty)
{
    CLuchiPil o(core);
    EXPECT_LT(o.Load(Props("<Properties/>"), L"room.QELM", 0, nullptr), 0);
    EXPECT_LT(o.Load(nullptr, L"room.QELM", 0, nullptr), 0);
    // The same object is loaded again after two failures. A model that is not found is no failure
    // of the load, but the Pil child then gives no layer.
    EXPECT_EQ(
        o.Load(Props(R"(<Properties NameModel="S_none"><Pil/></Properties>)"), L"room.QELM", 0, nullptr), 0);
    EXPECT_TRUE(o.GetLayers().empty());
    o.Update(0.1f, nullptr);
    o.Render();
    // Draws may come or not, but none may hold a primitive.
    for (const auto& d : scene.TakeDraws())
        EXPECT_EQ(d.primCount, 0);
    // Read after all three loads, as each message belongs to a different one. The search is exact,
    // including the double space before NameModel.
    const std::string log = scene.log.Text();
    for (const char* m : {"No find attribute  NameModel", "Null xml element.", "Load luchi model."})
        EXPECT_NE(log.find(m), std::string::npos) << m;
}
} // namespace
