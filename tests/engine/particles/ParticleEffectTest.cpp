// Effects: emission on the effect's clock, stopping, placement, drawing and bad effect files.

#include "engine/particles/ParticleEffect.h"

#include "engine/xml/TiXmlDocument.h"
#include "tests/engine/particles/ParticlesTestSupport.h"

#include <chrono>
#include <thread>

using merrow::test::ParticlesTest;
using ParticleEngine::CParticleEffect;
using M = qelmath::Mat4<float>;
using V = qelmath::Vec3<float>;

namespace
{
// Steps of a quarter second: eight a second are exactly two a step.
void Advance(CParticleEffect& e, float seconds)
{
    for (float t = 0; t < seconds; t += 0.25f)
        e.Update(0.25f, nullptr);
}
} // namespace

TEST_F(ParticlesTest, EffectEmitsOnItsTimelineAndEndsOrLoops)
{
    // "steady" emits for [0, 2) s at 8 a second and lives on; "short" for [2, 3) and lives half a second.
    CParticleEffect once(&core), looping(&core);
    ASSERT_TRUE(once.LoadEffect(L"Data\\Particles\\Timeline.xml", 0, nullptr, 11));
    ASSERT_TRUE(looping.LoadEffect(L"Data\\Particles\\Timeline.xml", 1, nullptr, 11));
    EXPECT_EQ(once.GetCountEmiter(), 2);

    Advance(once, 1.0f);
    EXPECT_EQ(once.GetCountParticle(), 8);
    Advance(once, 1.0f);
    EXPECT_EQ(once.GetCountParticle(), 16);
    Advance(once, 0.5f);
    EXPECT_EQ(once.GetCountParticle(), 16 + 4);
    EXPECT_TRUE(once.IsEmitting());
    Advance(once, 1.5f);
    // Every duration has run: "steady"'s particles stay, "short"'s are gone, nothing new comes.
    EXPECT_FALSE(once.IsEmitting());
    EXPECT_EQ(once.GetCountParticle(), 16);
    EXPECT_EQ(once.IsActive(), 1);

    // Looping: the timeline (3 s) starts again, so "steady" emits for [3, 5) too.
    Advance(looping, 4.0f);
    EXPECT_TRUE(looping.IsEmitting());
    EXPECT_EQ(looping.GetCountParticle(), 16 + 8);
}

TEST_F(ParticlesTest, EffectStopModesAndRestarts)
{
    CParticleEffect e(&core);
    // ".xml" is tried when the name as given does not resolve; Rate="4" overrides the template's 8.
    ASSERT_TRUE(e.LoadEffect(L"data/particles/ENDLESS", 0, nullptr, 11));
    Advance(e, 1.0f);
    EXPECT_EQ(e.GetCountParticle(), 4);
    Advance(e, 9.0f);
    EXPECT_TRUE(e.IsEmitting()) << "an emitter without a duration runs until stopped";
    EXPECT_EQ(e.GetCountParticle(), 40);

    for (int mode : {2, 3})
    {
        e.Start(1);
        EXPECT_EQ(e.GetCountParticle(), 0);
        Advance(e, 1.0f);
        e.Stop(mode);
        Advance(e, 1.0f);
        EXPECT_EQ(e.GetCountParticle(), 4) << "mode " << mode << ": live particles finish";
        EXPECT_FALSE(e.IsEmitting());
    }
    e.Start(0);
    Advance(e, 1.0f);
    EXPECT_EQ(e.GetCountParticle(), 8) << "Start(0) keeps the live particles";
    e.Clear();
    EXPECT_EQ(e.GetCountParticle(), 0);
    Advance(e, 1.0f);
    EXPECT_EQ(e.GetCountParticle(), 4) << "Clear keeps emitting";

    e.Stop(0);
    EXPECT_EQ(e.GetCountParticle(), 0);
    EXPECT_EQ(e.IsActive(), 0);
    Advance(e, 1.0f);
    EXPECT_EQ(e.GetCountParticle(), 0);

    // The switch freezes the effect.
    e.Start(1);
    e.SetActive(0);
    Advance(e, 1.0f);
    EXPECT_EQ(e.GetCountParticle(), 0);
    EXPECT_EQ(e.IsActive(), 0);
    e.SetActive(1);
    Advance(e, 1.0f);
    EXPECT_EQ(e.GetCountParticle(), 4);
}

TEST_F(ParticlesTest, MovingTheEffectLeavesEmittedParticlesWhereTheyAre)
{
    // "steady" has no speed: a particle stays at its birth point. The placement matrix lifts the
    // effect by 300; the world matrix is applied only when drawing.
    M placement = M::Translation({0, 0, 300});
    CParticleEffect e(&core);
    ASSERT_TRUE(e.LoadEffect(L"Data\\Particles\\Endless", 0, &placement, 11));
    Advance(e, 0.5f);
    e.SetPosition3D({100, 0, 50});
    Advance(e, 0.5f);
    M world = M::Translation({7, 0, 0});
    e.SetWorldMatrix3D(world);
    e.Render();

    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_TRUE(Draws()[0].world == world);
    auto centres = Centres(Draws()[0]);
    ASSERT_EQ(centres.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        V expected = i < 2 ? V{0, 0, 300} : V{100, 0, 350};
        EXPECT_NEAR(centres[i].x, expected.x, 1e-3) << i;
        EXPECT_NEAR(centres[i].z, expected.z, 1e-3) << i;
    }
}

TEST_F(ParticlesTest, EffectDrawsTexturedQuadsWithItsBlendAlphaAndTransform)
{
    CParticleEffect e(&core);
    ASSERT_TRUE(e.LoadEffect(L"Data\\Particles\\Sparks", 1, nullptr, 11));
    e.Render();
    EXPECT_TRUE(Draws().empty()) << "nothing to draw before the first particle";

    Advance(e, 0.5f);
    int n = e.GetCountParticle();
    ASSERT_EQ(n, 8);
    e.SetAlpha(0.5f);
    e.SetRender2D(1);
    e.Render();
    ASSERT_EQ(Draws().size(), 1u);
    const qelcore::SDrawRecord& d = Draws()[0];
    EXPECT_EQ(d.primitive, 4);
    EXPECT_EQ(d.primCount, 2 * n);
    EXPECT_NE(d.texture[0], 0u);
    EXPECT_EQ(d.info.texture[0], L"spark.png");
    EXPECT_TRUE(d.info.render2D);
    EXPECT_EQ(d.srcBlend, 5);
    EXPECT_EQ(d.dstBlend, 2) << "Blend=\"Additive\" over the alpha-blending setting";
    const auto* v = reinterpret_cast<const qelcore::SVertex*>(d.vertexBytes.data());
    for (int i = 0; i < 6 * n; ++i)
        EXPECT_LE(v[i].colour >> 24, 0x80u) << "object alpha halves the particles' own";
    // The frame strip: two columns, one of them per vertex.
    for (int i = 0; i < 6 * n; ++i)
        EXPECT_TRUE(v[i].u == 0.0f || v[i].u == 0.5f || v[i].u == 1.0f) << v[i].u;

    // The blend override lasts for the particles' draw only: a draw after it blends as its setting says.
    qelcore::SVertex quad[6] = {};
    Render().DrawPrimitiveUP(4, 2, quad, 24);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[1].dstBlend, 6);

    NextFrame();
    e.SetVisible(0);
    e.Render();
    EXPECT_TRUE(Draws().empty());
    e.SetVisible(1);
    e.UnLoad(2);
    e.Render();
    ASSERT_EQ(Draws().size(), 1u) << "a draw after UnLoad loads the texture again";
    EXPECT_NE(Draws()[0].texture[0], 0u);
}

TEST_F(ParticlesTest, EffectsAreDeterministicAndLeaveTheGameSequenceAlone)
{
    auto vertices = [&](unsigned seed)
    {
        qelcore::EngineSrand(seed);
        CParticleEffect e(&core);
        EXPECT_TRUE(e.LoadEffect(L"Data\\Particles\\Sparks", 1, nullptr, 11));
        Advance(e, 1.0f);
        NextFrame();
        e.Render();
        return Draws().empty() ? std::vector<std::uint8_t>() : Draws()[0].vertexBytes;
    };
    qelcore::GameSrand(5);
    int first = qelcore::GameRand();
    qelcore::GameSrand(5);
    auto a = vertices(7);
    auto b = vertices(7);
    auto c = vertices(8);
    EXPECT_EQ(qelcore::GameRand(), first);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticlesTest, SynchronisedEffectAdvancesInRenderOnly)
{
    CParticleEffect e(&core);
    ASSERT_TRUE(e.LoadEffect(L"Data\\Particles\\Dense", 1, nullptr, 11));
    e.SetSinhronizeUpdateRender(true);
    e.Update(1.0f, nullptr);
    EXPECT_EQ(e.GetCountParticle(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    e.Render();
    // 1000 a second for at most one 0.05 s step, however long since the previous draw.
    EXPECT_EQ(e.GetCountParticle(), 50);
    EXPECT_EQ(Draws().size(), 1u);

    e.SetSinhronizeUpdateRender(false);
    e.Update(0.01f, nullptr);
    EXPECT_NEAR(e.GetCountParticle(), 60, 1);
}

TEST_F(ParticlesTest, BadEffectFilesLoadNothingAndStayInert)
{
    for (const wchar_t* path : {L"Data\\Particles\\Unusable", L"Data\\Particles\\Malformed.xml",
                                L"Data\\Particles\\Nameless.xml", L"Data\\Particles\\Nowhere", L"", L"Data"})
    {
        CParticleEffect e(&core);
        EXPECT_FALSE(e.LoadEffect(path, 1, nullptr, 11)) << qelcore::WideToUtf8(path);
        e.Update(1.0f, nullptr);
        e.Start(1);
        e.Update(1.0f, nullptr);
        e.Render();
        EXPECT_EQ(e.GetCountParticle(), 0);
        EXPECT_EQ(e.IsActive(), 0);
    }
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(LogCount("no emitter nowhere"), 1u);
    EXPECT_EQ(LogCount("would never emit"), 2u);
    EXPECT_EQ(LogCount("Nowhere not found"), 1u);

    CParticleEffect e(&core);
    EXPECT_FALSE(e.LoadEffect(nullptr, 0, nullptr, 11));
    // A good load after a bad one, and a bad one after a good one.
    ASSERT_TRUE(e.LoadEffect(L"Data\\Particles\\Endless", 0, nullptr, 11));
    Advance(e, 1.0f);
    EXPECT_FALSE(e.LoadEffect(L"Data\\Particles\\Unusable", 0, nullptr, 11));
    EXPECT_EQ(e.GetCountParticle(), 0);
    EXPECT_EQ(e.GetCountEmiter(), 0);
}

TEST_F(ParticlesTest, SceneEffectLoadsFromItsProperties)
{
    TiXmlDocument doc;
    ASSERT_TRUE(doc.Parse(R"(<Objects>
        <Properties Path="Data\Particles\Timeline" Infinity="1"/>
        <Properties Infinity="1"/>
        <Properties Path="Data\Particles\Unusable"/>
    </Objects>)"));
    TiXmlElement* good = doc.RootElement()->FirstChildElement();
    TiXmlElement* noPath = good->NextSiblingElement();
    TiXmlElement* bad = noPath->NextSiblingElement();

    CParticleEffect e(&core);
    ASSERT_EQ(e.Load(good, L"Scene.QELM", 0, nullptr), 0);
    Advance(e, 4.0f);
    EXPECT_TRUE(e.IsEmitting()) << "Infinity=\"1\" loops";
    EXPECT_LT(e.Load(noPath, L"Scene.QELM", 0, nullptr), 0);
    EXPECT_LT(e.Load(bad, L"Scene.QELM", 0, nullptr), 0);
    EXPECT_LT(e.Load(nullptr, L"Scene.QELM", 0, nullptr), 0);
}
