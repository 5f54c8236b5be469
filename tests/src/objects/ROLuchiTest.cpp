// The light rays and their keyframe curves: the value generators, the curve's keys, carries and
// repeats, and the drift and passes of the rays.

#include "src/objects/ROLuchi.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
using Value = qelgame::CPPValue<float>;
using Curve = CROLuchi::Curve;

struct Rays : SObjectFixture
{
    Rays() { Write("room.QELM", CModelWriter().Quad("S_rays", 100, 300, -200, 10, 80).Text()); }

    // A curve of keys (duration, target) on one channel.
    static Curve Keys(std::vector<std::pair<float, float>> keys, int repeats)
    {
        Curve c;
        for (auto [time, value] : keys)
            c.AddKey({Value(time, time, 0), Value(value, value, 0), 1});
        c.repeats = repeats;
        c.AddChannel();
        return c;
    }
    static float Run(Curve& c, float dt, int* result = nullptr)
    {
        c.AddTime(0, dt);
        const int r = c.Step(0);
        if (result)
            *result = r;
        return c.GetValue(0);
    }
};

TEST_F(Rays, GeneratorsGiveConstantRandomSweepingAndGrowingValues)
{
    struct Case
    {
        Value generator;
        std::vector<float> values; // successive Next/Get; NaN: any value in [min, max]
    } cases[] = {
        {Value(0.3f, 0.9f, 0), {0.3f, 0.3f, 0.3f}},
        {Value(0.3f, 0.9f, 1), {-1.0f, -1.0f, -1.0f}},
        {Value(0.0f, 10.0f, 1, 0.5f), {0.0f, 5.0f, 10.0f, 0.0f, 5.0f}},
        {Value(1.0f, 0.0f, 0, 0.25f), {1.0f, 1.25f, 1.5f}},
    };
    for (Case& c : cases)
    {
        c.generator.AddChannel();
        c.generator.Reset(0);
        for (float expected : c.values)
        {
            c.generator.Next(0);
            const float got = c.generator.Get(0);
            if (expected < 0.0f)
            {
                EXPECT_GE(got, c.generator.min);
                EXPECT_LE(got, c.generator.max);
            }
            else
                EXPECT_FLOAT_EQ(got, expected);
        }
    }
}

TEST_F(Rays, ACurveGlidesCarriesLongStepsAndStopsOnItsTarget)
{
    // One key for ever: from 0 up to 0.5 over the first second, then held.
    Curve forever = Keys({{1.0f, 0.5f}}, -1);
    EXPECT_FLOAT_EQ(Run(forever, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Run(forever, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Run(forever, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Run(forever, 2.25f), 0.5f);

    // A 1.5 s step through one-second keys ends half-way through the second key.
    Curve two = Keys({{1.0f, 1.0f}, {1.0f, 3.0f}}, -1);
    EXPECT_FLOAT_EQ(Run(two, 1.5f), 2.0f);

    // Repeats 0: one pass, then the target stays and Step reports the end.
    Curve once = Keys({{1.0f, 0.8f}}, 0);
    int result = 0;
    EXPECT_FLOAT_EQ(Run(once, 0.5f, &result), 0.4f);
    EXPECT_EQ(result, 1);
    EXPECT_FLOAT_EQ(Run(once, 1.0f, &result), 0.8f);
    EXPECT_EQ(result, -1);
    EXPECT_FLOAT_EQ(Run(once, 1.0f, &result), 0.8f);
    EXPECT_EQ(result, -2);

    // Keys of no length wrap at most ten times in one step instead of for ever.
    Curve empty = Keys({{0.0f, 1.0f}, {0.0f, 2.0f}}, -1);
    Run(empty, 1.0f, &result);
    EXPECT_EQ(result, 1);
    EXPECT_FLOAT_EQ(empty.channels[0].pending, 0.0f);

    Curve none;
    none.AddChannel();
    EXPECT_EQ(none.Step(0), -1);
    EXPECT_FLOAT_EQ(none.GetValue(0), 0.0f);
}

TEST_F(Rays, TheRaysDriftAndTheOverlayPassNeedsItsOwnRange)
{
    CROLuchi rays(core);
    ASSERT_EQ(
        rays.Load(Props(R"(<Properties NameModel="S_rays" Time1="1" Time2="1" Alpha1="0.5" Alpha2="0.5"/>)"),
                  L"room.QELM", 0, nullptr),
        0);
    EXPECT_FLOAT_EQ(rays.GetModelAlpha(), 0.0f);
    rays.Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(rays.GetModelAlpha(), 0.25f);
    for (int i = 0; i < 20; ++i)
        rays.Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(rays.GetModelAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(rays.GetOverlayAlpha(), 0.0f);

    rays.SetAlpha(0.5f);
    rays.Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u) << "the default overlay range never draws";
    EXPECT_NEAR(draws[0].colour.w, 0.25f, 1e-5f);
    EXPECT_NEAR(draws[0].world.m[3][0], -200.0f, 1e-3f);

    // The overlay takes Time1/Time2 when it has none of its own; with Overlay the model is added.
    CROLuchi overlay(core);
    ASSERT_EQ(
        overlay.Load(Props(R"(<Properties NameModel="S_rays" Time1="1" Time2="1" Alpha1="0.4" Alpha2="0.4"
                                      Alpha1Overlay="0.6" Alpha2Overlay="0.6" Overlay="1"/>)"),
                     L"room.QELM", 0, nullptr),
        0);
    overlay.Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(overlay.GetOverlayAlpha(), 0.6f);
    overlay.SetAlpha(0.5f); // stored only; the next Render applies it
    overlay.Render();
    draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NEAR(draws[0].colour.w, 0.3f, 1e-5f);
    EXPECT_NEAR(draws[1].colour.w, 0.2f, 1e-5f);
    EXPECT_EQ(draws[0].dstBlend, draws[1].dstBlend);
}

TEST_F(Rays, WithoutItsModelTheObjectStaysEmpty)
{
    CROLuchi rays(core);
    EXPECT_EQ(rays.Load(Props(R"(<Properties NameModel="S_none"/>)"), L"room.QELM", 0, nullptr), 0);
    rays.Update(1.0f, nullptr);
    rays.Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
    EXPECT_EQ(rays.Load(Props(R"(<Properties/>)"), L"room.QELM", 0, nullptr), 0);
}
} // namespace
