// The reflection: how far each vertex ripples, the fade with depth, the rewrite rate, and a model
// without height.

#include "src/objects/ROOtragenie.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
struct Reflection : SObjectFixture
{
    Reflection()
    {
        Write("room.QELM", CModelWriter().Quad("S_water", 40, 20, 0, 5, -200).Quad("S_flat", 40, 0).Text());
    }

    // The vertices' x after one update, the wave phase at its crest and no shift along the height.
    std::vector<SVertex24> RippledOnce(const std::string& attrs)
    {
        CROOtragenie r(core);
        EXPECT_EQ(
            r.Load(Props("<Properties NameModel=\"S_water\" Skorost=\"31.415927\" KoefSdvigAmplituda=\"0\" " +
                         attrs + "/>"),
                   L"room.QELM", 0, nullptr),
            0);
        r.Update(0.05f, nullptr);
        const qelcore::SSubMesh& sub = r.GetModel()->GetMesh()->GetSubMesh(0);
        return Vertices(sub.vertices.Bytes(), static_cast<std::size_t>(sub.vertexCount));
    }
};

TEST_F(Reflection, EveryVertexMovesByTheAmplitudeScaledByItsDepth)
{
    struct Case
    {
        const char* attrs;
        float top, bottom; // the shift of the vertices at z = +10 and z = -10 (H = 20)
    } cases[] = {
        {"Amplituda=\"2\"", 2.0f, 2.0f},
        // 200 %: the depth -H/2 moves by a quarter of the amplitude, the height +H/2 as much the
        // other way.
        {"Amplituda=\"2\" StopProcent=\"200\"", -0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        const std::vector<SVertex24> vertices = RippledOnce(c.attrs);
        ASSERT_EQ(vertices.size(), 6u);
        for (const SVertex24& v : vertices)
        {
            const float shift = v.x - (v.x > 0.0f ? 20.0f : -20.0f); // the quad's corners are at +-20
            EXPECT_NEAR(shift, v.z > 0.0f ? c.top : c.bottom, 1e-4f) << c.attrs << " z " << v.z;
        }
    }
}

TEST_F(Reflection, RewritesAtMostOncePerUpdateAndSkipsAFlatModel)
{
    CROOtragenie r(core);
    ASSERT_EQ(r.Load(Props(R"(<Properties NameModel="S_water"/>)"), L"room.QELM", 0, nullptr), 0);
    for (int i = 0; i < 3; ++i)
        r.Update(0.1f, nullptr);
    EXPECT_EQ(r.GetRewrites(), 3);
    for (int i = 0; i < 3; ++i)
        r.Update(0.01f, nullptr); // the carried 0.201 s is spent first
    EXPECT_EQ(r.GetRewrites(), 6);

    CROOtragenie flat(core);
    ASSERT_EQ(flat.Load(Props(R"(<Properties NameModel="S_flat"/>)"), L"room.QELM", 0, nullptr), 0);
    flat.Update(0.1f, nullptr);
    EXPECT_EQ(flat.GetRewrites(), 0);
    for (const SVertex24& v : Vertices(flat.GetModel()->GetMesh()->GetSubMesh(0).vertices.Bytes(), 6))
        EXPECT_TRUE(std::isfinite(v.x));
}

TEST_F(Reflection, DrawsAtTheFilePlaceWithItsAlpha)
{
    CROOtragenie r(core);
    ASSERT_EQ(r.Load(Props(R"(<Properties NameModel="S_water"/>)"), L"room.QELM", 0, nullptr), 0);
    r.Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].world.m[3][2], -200.0f, 1e-3f);
    EXPECT_NEAR(draws[0].colour.w, 0.85f, 1e-5f);
}
} // namespace
