// Particle systems: emitters by id and their states, bursts, birth areas, the PARTICLE description,
// drawing and bad input.

#include "engine/particles/ParticleSystem.h"

#include "engine/xml/TiXmlDocument.h"
#include "tests/engine/particles/ParticlesTestSupport.h"

#include <cmath>
#include <limits>

using merrow::test::ParticlesTest;
using qelgame::CBaseParamInitEmiter;
using qelgame::CParticleSystem;
using M = qelmath::Mat4<float>;

namespace
{
// Drives particle systems through their public calls and checks particle counts, log lines and
// draw records. Emitters come from the helper description below or from scene XML, and are then
// addressed by the id that adding them returned. Time moves in quarter-second steps, so a rate of
// 8 a second gives exactly two births a step and the counts can be compared exactly. Counts build
// up within a test, so the order of its steps matters.
void Advance(CParticleSystem& s, float seconds)
{
    for (float t = 0; t < seconds; t += 0.25f)
        s.Update(0.25f, nullptr);
}

// The second number is bursts per second, not particles: 5 and 8 make 40 particles a second.
// Leaving both at 0 uses the template's own steady rate, and a template without one is then
// refused. The rectangle spans 16 units each way in x and z, and the position gives the height,
// 90.
CBaseParamInitEmiter Desc(const wchar_t* name, int perBurst = 0, int perSecond = 0)
{
    CBaseParamInitEmiter d;
    d.emiterName = name;
    d.params[0] = perBurst;
    d.params[1] = perSecond;
    d.rect = qelmath::Rect2<float>::FromCorners(-16, -16, 16, 16);
    d.position = {0, 90, 0};
    return d;
}
} // namespace

TEST_F(ParticlesTest, SystemEmittersFollowTheirStatesAndEndedOnesAreFreed)
{
    CParticleSystem s(&core);
    s.Init(1000);
    // Five a burst, eight bursts a second; strength 0 makes it silent.
    int sparkle = s.AddEmiter(Desc(L"burst", 5, 8), 0.0f);
    ASSERT_GE(sparkle, 0);
    Advance(s, 1.0f);
    EXPECT_EQ(s.GetCountParticle(), 0);
    s.SetEmiterState(sparkle, 1, 0);
    Advance(s, 1.0f);
    // 5 x 8 for one second; the silent second before it is not made up for.
    EXPECT_EQ(s.GetCountParticle(), 40);
    s.SetEmiterState(sparkle, 0, 0);
    Advance(s, 1.0f);
    EXPECT_EQ(s.GetCountParticle(), 40) << "stopped: live particles stay";

    // Strength scales the steady rate; state 3 frees an emitter once its particles are gone.
    int brief = s.AddEmiter(Desc(L"short"), 0.5f);
    ASSERT_GE(brief, 0);
    EXPECT_NE(brief, sparkle);
    Advance(s, 1.0f);
    // Half strength turns 8 a second into 4, and with a life of half a second only the last 2 are
    // still alive.
    EXPECT_EQ(s.GetCountParticle(), 40 + 2);
    s.SetEmiterState(brief, 3, 0);
    // The emitter still counts here because its two particles are alive; half a second later they
    // have died and it is gone.
    EXPECT_EQ(s.GetCountEmiter(), 2);
    Advance(s, 0.5f);
    EXPECT_EQ(s.GetCountEmiter(), 1);
    s.SetEmiterState(brief, 1, 0);
    Advance(s, 1.0f);
    EXPECT_EQ(s.GetCountParticle(), 40) << "a freed emitter's id reaches nothing";

    // Flag 1 removes the particles at once; with state 3 the emitter goes at once too.
    s.SetEmiterState(sparkle, 3, 1);
    EXPECT_EQ(s.GetCountEmiter(), 0);
    EXPECT_EQ(s.GetCountParticle(), 0);
    s.SetEmiterState(12345, 1, 0);
    // An unknown id is ignored, while an unknown state is logged. This emitter stays in the
    // system, so the Clear below is needed before the next counts.
    s.SetEmiterState(s.AddEmiter(Desc(L"steady"), 1.0f), 7, 0);
    EXPECT_EQ(LogCount("state 7"), 1u);

    s.Clear();
    EXPECT_EQ(s.GetCountEmiter(), 0);

    // A template duration stops the emitter; starting it again gives another second.
    int timed = s.AddEmiter(Desc(L"timed"), 1.0f);
    Advance(s, 3.0f);
    // Three seconds give only one second's worth, 8 particles, because the duration ended the
    // emission.
    EXPECT_EQ(s.GetCountParticle(), 8);
    s.SetEmiterState(timed, 1, 0);
    Advance(s, 3.0f);
    EXPECT_EQ(s.GetCountParticle(), 16);
}

TEST_F(ParticlesTest, SystemParticlesAreBornInTheRectangleOrTheRegion)
{
    CParticleSystem s(&core);
    CBaseParamInitEmiter inRect = Desc(L"burst", 5, 8);
    CBaseParamInitEmiter inRegion = inRect;
    // This switches births from the rectangle to the region's triangles.
    inRegion.params[2] = 1;
    // A square of x 100..200, z -50..50 in two triangles.
    inRegion.region.AddTriangle({100, 0, -50}, {200, 0, -50}, {200, 0, 50});
    inRegion.region.AddTriangle({100, 0, -50}, {200, 0, 50}, {100, 0, 50});
    CBaseParamInitEmiter emptyRegion = inRect;
    // The switch is on but no triangle is added, so births fall back to the rectangle; the loop
    // below holds this emitter to the same bounds as the first.
    emptyRegion.params[2] = 1;
    ASSERT_GE(s.AddEmiter(inRect, 1.0f), 0);
    ASSERT_GE(s.AddEmiter(inRegion, 1.0f), 0);
    ASSERT_GE(s.AddEmiter(emptyRegion, 1.0f), 0);
    Advance(s, 1.0f);
    s.Render();

    // One draw per emitter, in the order they were added, so index 1 is the region's.
    ASSERT_EQ(Draws().size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        auto centres = Centres(Draws()[i]);
        ASSERT_EQ(centres.size(), 40u);
        for (const auto& c : centres)
        {
            // The region's triangles lie at y 0, yet its particles are born at 90 too.
            EXPECT_NEAR(c.y, 90.0f, 1e-3) << "height from the position";
            if (i == 1)
                EXPECT_TRUE(c.x >= 100 && c.x <= 200 && c.z >= -50 && c.z <= 50) << c.x << "," << c.z;
            else
                EXPECT_TRUE(std::fabs(c.x) <= 16.001f && std::fabs(c.z) <= 16.001f) << c.x << "," << c.z;
        }
    }
}

TEST_F(ParticlesTest, SystemDrawsUnderItsWorldMatrixWithItsAlpha)
{
    CParticleSystem s(&core);
    ASSERT_GE(s.AddEmiter(Desc(L"steady"), 1.0f), 0);
    int unseen = s.AddEmiter(Desc(L"unseen"), 1.0f);
    // Adding succeeds although the texture is missing; the emitter is only left out of the
    // drawing.
    ASSERT_GE(unseen, 0);
    Advance(s, 1.0f);
    M world = M::Scale({0.5f, 1, 0.5f}) * M::Translation({0, 0, 50});
    s.SetWorldMatrix3D(world);
    s.SetAlpha(0.25f);
    // Rendering twice without a new frame gives two records, both from the visible emitter, and
    // shows that the missing texture is logged once, not at each draw.
    s.Render();
    s.Render();

    // The emitter whose texture is missing draws nothing and says so once.
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(LogCount("missing.png did not load"), 1u);
    const qelcore::SDrawRecord& d = Draws()[0];
    EXPECT_TRUE(d.world == world);
    EXPECT_FALSE(d.info.render2D);
    // 8 particles of two triangles each.
    EXPECT_EQ(d.primCount, 16);
    EXPECT_EQ(d.dstBlend, 6);
    const auto* v = reinterpret_cast<const qelcore::SVertex*>(d.vertexBytes.data());
    // White at a quarter alpha: 255 x 0.25 is 63.75, rounded to 64, which is 0x40.
    EXPECT_EQ(v[0].colour, 0x40FFFFFFu);

    NextFrame();
    s.SetVisible(0);
    s.Render();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ParticlesTest, SceneParticleSystemPlaysAndStopsItsDescribedEmitters)
{
    TiXmlDocument doc;
    ASSERT_TRUE(doc.Parse(R"(<Objects>
        <Properties Play="0">
            <Emiter Template="steady" Position="10 20 30"/>
            <Emiter Template="nowhere"/>
            <Emiter Template="burst" Position="-10 0 0" Rect="-5 -5 5 5" Burst="2 4" Strength="2"/>
        </Properties>
        <Properties><Emiter Template="burst"/></Properties>
    </Objects>)"));
    TiXmlElement* props = doc.RootElement()->FirstChildElement();
    TiXmlElement* unusable = props->NextSiblingElement();

    CParticleSystem s(&core);
    ASSERT_EQ(s.Load(props, L"Scene.QELM", 0, nullptr), 0);
    ASSERT_EQ(s.Load(props, L"Scene.QELM", 0, nullptr), 0);
    // Two of the three described emitters are usable, and the second load must not bring the count
    // to 4. The unknown template is logged by each load, hence two lines below.
    EXPECT_EQ(s.GetCountEmiter(), 2) << "loading again replaces";
    EXPECT_EQ(LogCount("no emitter nowhere"), 2u);
    Advance(s, 1.0f);
    EXPECT_EQ(s.GetCountParticle(), 0) << "Play=\"0\": silent until played";

    int added = s.AddEmiter(Desc(L"steady"), 1.0f);
    s.Play(1);
    Advance(s, 1.0f);
    // 8 a second, 2 x 4 bursts at strength 2, and the added emitter's 8.
    EXPECT_EQ(s.GetCountParticle(), 8 + 16 + 8);
    s.Stop(2);
    Advance(s, 1.0f);
    EXPECT_EQ(s.GetCountParticle(), 32 + 8) << "only the described emitters stop";
    s.Stop(0);
    // Of the 40, the described emitters' 8 + 16 go, leaving the 16 that the added emitter made in
    // two seconds.
    EXPECT_EQ(s.GetCountParticle(), 16) << "Stop(0) removes the described emitters' particles";
    s.SetEmiterState(added, 3, 1);
    EXPECT_EQ(s.GetCountParticle(), 0);

    CParticleSystem none(&core);
    // Its only emitter has neither a steady rate nor bursts, so nothing usable remains and the
    // load fails.
    EXPECT_LT(none.Load(unusable, L"Scene.QELM", 0, nullptr), 0);
    EXPECT_LT(none.Load(nullptr, L"Scene.QELM", 0, nullptr), 0);
}

TEST_F(ParticlesTest, SystemSurvivesBadEmittersAndBadTimes)
{
    CParticleSystem s(&core);
    EXPECT_EQ(s.AddEmiter(Desc(L"nowhere"), 1.0f), -1);
    EXPECT_EQ(s.AddEmiter(Desc(L"burst"), 1.0f), -1) << "no rate and no bursts";
    // Five a burst but no bursts a second would never emit, so it is refused as well.
    EXPECT_EQ(s.AddEmiter(Desc(L"burst", 5, 0), 1.0f), -1);
    EXPECT_EQ(s.AddEmiter(Desc(L"lifeless", 5, 8), 1.0f), -1);
    EXPECT_EQ(s.GetCountEmiter(), 0);

    ASSERT_GE(s.AddEmiter(Desc(L"steady"), 1.0f), 0);
    s.Update(std::numeric_limits<float>::quiet_NaN(), nullptr);
    s.Update(-1.0f, nullptr);
    s.Update(std::numeric_limits<float>::infinity(), nullptr);
    // Steps that are not a number, negative or infinite add no time, and the emitter still works
    // afterwards.
    EXPECT_EQ(s.GetCountParticle(), 0);
    // A very long step fills the emitter to its limit, no further.
    s.Update(1e9f, nullptr);
    s.Update(1e9f, nullptr);
    EXPECT_EQ(s.GetCountParticle(), qelgame::CParticleEmiter::kMaxParticles);
    EXPECT_EQ(LogCount("live particles"), 1u);
}
