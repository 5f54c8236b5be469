// The emitter list: templates as read, what is left out, and lists that do not load.

#include "tests/engine/particles/ParticlesTestSupport.h"

#include <numbers>

using merrow::test::ParticlesTest;
using qelgame::SEmiterTemplate;

namespace
{
// Checks the emitter list against template files: the values read from them, the templates
// dropped, and loads that fail. The test bodies work on the list that the fixture has already
// filled, look templates up by name and compare fields. Angles are compared in radians, so the
// degree values are multiplied by this factor.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}

TEST_F(ParticlesTest, EmitterListReadsEverySettingAndLeavesOutTemplatesWithoutLife)
{
    auto* list = core.GetParticleStateManager();
    EXPECT_EQ(list->GetCount(), 8);
    EXPECT_EQ(list->Find(L"lifeless"), nullptr);
    // Leaving a template out is reported, with one log line that carries its name.
    EXPECT_EQ(LogCount("lifeless"), 1u);
    // Both spellings must give the same pointer, so lookup ignores case.
    EXPECT_EQ(list->Find(L"STEADY"), list->Find(L"steady"));

    const SEmiterTemplate* t = list->Find(L"spark");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, L"spark.png");
    EXPECT_EQ(t->renderSeting, L"MT_PARTICLE");
    EXPECT_EQ(t->blend, qelgame::EParticleBlend::Additive);
    EXPECT_FLOAT_EQ(t->rate, 16.0f);
    EXPECT_FLOAT_EQ(t->life.min, 1.0f);
    EXPECT_FLOAT_EQ(t->life.max, 2.0f);
    EXPECT_FLOAT_EQ(t->speed.max, 60.0f);
    EXPECT_NEAR(t->cone, 30 * kDeg, 1e-6);
    EXPECT_FLOAT_EQ(t->gravity.z, -50.0f);
    EXPECT_NEAR(t->spin.min, -90 * kDeg, 1e-6);
    EXPECT_NEAR(t->angle.max, 360 * kDeg, 1e-5);
    EXPECT_EQ(t->frames, 2);
    EXPECT_FLOAT_EQ(t->areaWidth, 20.0f);
    EXPECT_FLOAT_EQ(t->areaHeight, 10.0f);

    // Over the life: linear between keys, held outside them.
    EXPECT_FLOAT_EQ(t->SizeAt(0.5f), 8.0f);
    EXPECT_FLOAT_EQ(t->SizeAt(2.0f), 12.0f);
    EXPECT_EQ(t->ColourAt(0.0f), 0xFFFFFFFFu);
    // Each channel is halfway between its values at 0 and 1: alpha, green and blue go from 255 to
    // 0, giving 127.5, stored as 0x80, while red stays 255.
    EXPECT_EQ(t->ColourAt(0.5f), 0x80FF8080u);
    EXPECT_EQ(t->ColourAt(1.0f), 0x00FF0000u);

    // Defaults of a template that says little.
    const SEmiterTemplate* s = list->Find(L"steady");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->blend, qelgame::EParticleBlend::Seting);
    EXPECT_FLOAT_EQ(s->SizeAt(0.3f), 8.0f);
    EXPECT_EQ(s->ColourAt(0.3f), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(s->duration, 0.0f);
}

TEST_F(ParticlesTest, EmitterListThatDoesNotLoadKeepsTheTemplatesKnownBefore)
{
    auto* list = core.GetParticleStateManager();
    for (const wchar_t* file : {L"Data\\Particles\\Nothing.xml", L"Data\\Particles\\Malformed.xml",
                                L"Data\\Particles\\Timeline.xml", L""})
    {
        EXPECT_FALSE(list->Load(file)) << qelcore::WideToUtf8(file);
        // Checked after each failure, since a load that cleared the list first would lose this
        // template.
        EXPECT_NE(list->Find(L"steady"), nullptr) << qelcore::WideToUtf8(file);
    }
    EXPECT_FALSE(list->Load(nullptr));

    // A list with nothing usable in it is a valid, empty list.
    EXPECT_TRUE(list->Load(L"Data\\Particles\\Nameless.xml"));
    // Unlike the failures above, a successful load replaces the old templates, even with none.
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->Find(L"steady"), nullptr);
}
