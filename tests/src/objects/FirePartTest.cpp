// The fire with sparks and glow: its parts from XML, the over-life functions, emission from the
// origin and the drawing order.

#include "src/objects/FirePart.h"

#include "src/objects/Fire.h"
#include "tests/src/objects/ObjectTestSupport.h"

#include <cmath>
#include <cstdlib>

using merrow::test::GltfModels;

namespace
{
class FirePartTest : public merrow::test::ObjectTest
{
protected:
    FirePartTest()
    {
        Write("Scene.QELM",
              GltfModels(std::vector<std::pair<std::string, float>>{{"S_fire", 50.0f}, {"S_pos", 100.0f}}));
        WriteTexture("spark.png", 32, 1);
        WriteTexture("spot.png", 4, 4);
    }

    std::unique_ptr<CFirePart> Loaded(const std::string& xml)
    {
        auto fire = std::make_unique<CFirePart>(&core);
        EXPECT_EQ(fire->Load(Element(xml), L"Scene.QELM", 0, nullptr), 0);
        return fire;
    }
};

// ARGB bytes within one of each other (the functions round on float values).
::testing::AssertionResult NearColour(std::uint32_t got, std::uint32_t want)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > 1)
            return ::testing::AssertionFailure() << std::hex << got << " is not near " << want;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(FirePartTest, OverLifeFunctions)
{
    struct Row
    {
        float f;
        float sparkSize;
        std::uint32_t sparkColour;
        int sparkFrame;
        float glowSize;
        std::uint32_t glowColour;
    };
    const Row rows[] = {
        {0.0f, 40, 0x00FFB300, 6, 40, 0x00FFFFFF}, {0.05f, 39, 0x28FFAB00, 6, 38, 0x1AFFFFFF},
        {0.1f, 38, 0x4FFFA300, 7, 36, 0x33FFFFFF}, {0.5f, 30, 0xFFFF5D00, 15, 20, 0x1CFFFFFF},
        {1.0f, 20, 0x00FF0000, 25, 0, 0x00FFFFFF},
    };
    auto unit = Loaded("<P/>");
    unit->Update(0, nullptr);
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.f);
        EXPECT_NEAR(CFirePart::SparkSize(r.f), r.sparkSize, 1e-4f);
        EXPECT_TRUE(NearColour(CFirePart::SparkColour(r.f), r.sparkColour));
        EXPECT_EQ(CFirePart::SparkFrame(r.f), r.sparkFrame);
        EXPECT_NEAR(CFirePart::GlowSize(r.f), r.glowSize, 1e-4f);
        EXPECT_TRUE(NearColour(CFirePart::GlowColour(r.f), r.glowColour));
    }
    // The sizes follow the Scale of the fire that updates last.
    auto half = Loaded(R"(<P scale="0.5"/>)");
    half->Update(0, nullptr);
    EXPECT_FLOAT_EQ(CFirePart::SparkSize(0), 20.0f);
    EXPECT_FLOAT_EQ(CFirePart::GlowSize(0), 20.0f);
}

TEST_F(FirePartTest, PartsThatLoadAndTheOrigin)
{
    auto all = Loaded(R"(<P><Fire NameModel="S_fire"/>
        <FirePart><Fire Texture="spark.png"/><Overlay Texture="spot.png"/></FirePart></P>)");
    ASSERT_NE(all->GetFire(), nullptr);
    ASSERT_NE(all->GetSparks(), nullptr);
    ASSERT_NE(all->GetGlow(), nullptr);
    EXPECT_EQ(all->GetOrigin(), (qelmath::Vec3<float>{5, 0, 50})) << "the flame's bottom centre";
    EXPECT_EQ(all->GetSparks()->GetCapacity(), 200);
    EXPECT_EQ(all->GetGlow()->GetCapacity(), 50);
    EXPECT_EQ(all->GetGlow()->GetRenderSeting(), core.GetRender()->GetRenderSetingID(L"MT_PARTICLE_OVERLAY"));
    EXPECT_EQ(all->GetSparks()->GetCount(), 0) << "the first update inside Load emits nothing";

    // Overlay alone: glow, no sparks, no flame; Pos names the model whose bottom centre is the origin.
    auto glow =
        Loaded(R"(<P><FIREPART><overlay texture="spot.png"/><pos namemodel="S_pos"/></FIREPART></P>)");
    EXPECT_EQ(glow->GetFire(), nullptr);
    EXPECT_EQ(glow->GetSparks(), nullptr);
    EXPECT_NE(glow->GetGlow(), nullptr);
    EXPECT_EQ(glow->GetOrigin(), (qelmath::Vec3<float>{5, 0, 100}));

    // Parts that do not load are absent; the object stays.
    auto none =
        Loaded(R"(<P><Fire/><FirePart><Fire Texture="none.png"/><Pos NameModel="S_none"/></FirePart></P>)");
    EXPECT_EQ(none->GetFire(), nullptr);
    EXPECT_EQ(none->GetSparks(), nullptr);
    EXPECT_EQ(none->GetOrigin(), (qelmath::Vec3<float>{0, 0, 0}));
    none->Update(0.1f, nullptr);
    EXPECT_EQ(none->Render(), 0);
}

TEST_F(FirePartTest, EmissionAreaAndSpeedsFollowTheScale)
{
    auto fire = Loaded(R"(<P Scale="0.5"><Fire NameModel="S_fire"/><FirePart><F x="0" y="0" z="0" Ks="0"/>
        <Fire Texture="spark.png" Dx="20" Dz="10" DVx="6" DVz="30" DTime="0.1"/>
        <Overlay Texture="spot.png" Dx="12" Dz="8" DVx="20" DVz="50" DTime="0.15"/></FirePart></P>)");
    for (int i = 0; i < 10; ++i)
        fire->Update(0.05f, nullptr);
    const qelmath::Vec3<float> o = fire->GetOrigin();
    // Without gravity and drag a particle's start is its position less velocity times age.
    const auto check =
        [&](const PointsSystem& pool, float dx, float zBelow, float zAbove, float dvx, float dvz)
    {
        ASSERT_GT(pool.GetCount(), 0);
        for (int i = 0; i < pool.GetCount(); ++i)
        {
            SCOPED_TRACE(i);
            const SParticle& p = pool.GetParticle(i);
            const qelmath::Vec3<float> start = p.position - p.velocity * p.age;
            EXPECT_LE(std::fabs(start.x - o.x), dx + 1e-3f);
            EXPECT_GE(start.z, o.z - zBelow - 1e-3f);
            EXPECT_LE(start.z, o.z + zAbove + 1e-3f);
            EXPECT_FLOAT_EQ(start.y, o.y);
            EXPECT_LE(std::fabs(p.velocity.x), dvx + 1e-4f);
            EXPECT_GE(p.velocity.z, 0.0f);
            EXPECT_LE(p.velocity.z, dvz + 1e-4f);
            EXPECT_GE(std::fabs(p.spin), 0.4f - 1e-6f);
            EXPECT_LE(std::fabs(p.spin), 0.8f + 1e-6f);
            EXPECT_NEAR(p.axis.Length(), 1.0f, 1e-3f);
        }
    };
    // Scale 0.5: sparks from 1.5 below to 8.5 above the origin within 10 to each side.
    check(*fire->GetSparks(), 10, 1.5f, 8.5f, 3, 15);
    check(*fire->GetGlow(), 6, 4, 4, 10, 25);
}

TEST_F(FirePartTest, SparksComeOncePerTwoAndAHalfUpdatesOfTwentyMilliseconds)
{
    auto fire = Loaded(R"(<P><FirePart><Fire Texture="spark.png" DTime="0.1"/></FirePart></P>)");
    for (int i = 0; i < 20; ++i)
        fire->Update(0.02f, nullptr);
    // 20 updates add 0.8 s to the shared accumulator, which may hold up to one interval from before.
    EXPECT_GE(fire->GetSparks()->GetCount(), 7);
    EXPECT_LE(fire->GetSparks()->GetCount(), 9);

    // An interval of 0 or less would never end the emission loop: the default is taken.
    auto bad =
        Loaded(R"(<P><FirePart><Fire Texture="spark.png" DTime="0"/><Overlay Texture="spot.png" DTime="-1"/>
        </FirePart></P>)");
    EXPECT_FLOAT_EQ(bad->GetSparkEmission().DTime, 0.1f);
    EXPECT_FLOAT_EQ(bad->GetGlowEmission().DTime, 0.15f);
    EXPECT_EQ(log.Count("is not above 0"), 2u);
    bad->Update(0.05f, nullptr);

    // A tiny interval emits at most a pool's worth in one update rather than looping for ages.
    auto tiny = Loaded(R"(<P><FirePart><Fire Texture="spark.png" DTime="1e-30"/></FirePart></P>)");
    tiny->Update(0.05f, nullptr);
    EXPECT_EQ(tiny->GetSparks()->GetCount(), 200);
}

TEST_F(FirePartTest, DrawsSparksThenFlameThenGlowAndPassesAlphaAndPlacement)
{
    auto fire = Loaded(R"(<P><Fire NameModel="S_fire"/>
        <FirePart><Fire Texture="spark.png"/><Overlay Texture="spot.png"/></FirePart></P>)");
    for (int i = 0; i < 10; ++i)
        fire->Update(0.05f, nullptr);
    fire->SetWorldMatrix3D(qelmath::Mat4<float>::Translation({7, 0, 3}));
    qelcore::CRenderSystem& rs = *core.GetRender();
    rs.Begin();
    fire->Render();
    const auto& draws = rs.GetDrawRecords();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].primitive, D3DPT_TRIANGLELIST);
    EXPECT_EQ(draws[1].primitive, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draws[2].primitive, D3DPT_TRIANGLELIST);
    EXPECT_FLOAT_EQ(draws[0].world.m[3][0], 7.0f);
    EXPECT_FLOAT_EQ(draws[1].world.m[3][2], 53.0f) << "the flame's own place under the fire's";
    EXPECT_FLOAT_EQ(draws[2].world.m[3][2], 3.0f);

    fire->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(fire->GetFire()->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(fire->GetSparks()->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(fire->GetGlow()->GetAlpha(), 0.25f);
}
