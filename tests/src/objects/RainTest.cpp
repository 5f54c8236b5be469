// Rain: its settings, the pool it builds with the scene, the emission rate and the drops' shape.

#include "engine/base/GameRand.h"
#include "src/objects/RORain.h"
#include "tests/src/objects/ObjectTestSupport.h"

#include <cmath>

namespace
{
// Exercises the rain emitter from its attributes to the drops in its pool and their draw. Loaded
// builds a CRORain on the fixture's core with a small texture, and the tests advance it with
// Update and inspect GetPool, the emission timer and the gust phase. The pool appears only when
// the load asks for it, so one test begins without it and adds it through a second Load. The log
// belongs to the fixture and gathers lines from every rain a test makes.
class RainTest : public merrow::test::ObjectTest
{
protected:
    RainTest() { WriteTexture("drop.png", 4, 16); }

    // The default flags of 2 build the pool during this load. With flags 0 GetPool stays null
    // until Load(1) is called.
    std::unique_ptr<CRORain> Loaded(const std::string& attributes, int flags = 2)
    {
        auto rain = std::make_unique<CRORain>(&core);
        EXPECT_EQ(rain->Load(Element("<P Texture=\"drop.png\" " + attributes + "/>"), L"Scene.QELM", flags,
                             nullptr),
                  0);
        return rain;
    }
};
} // namespace

TEST_F(RainTest, DefaultsRateAndTimer)
{
    auto rain = Loaded("");
    ASSERT_NE(rain->GetPool(), nullptr);
    EXPECT_EQ(rain->GetPool()->GetCapacity(), 11);
    // At one drop each 0.1 s, 0.35 s yields three drops and leaves 0.05 s in the timer for the
    // next frame.
    rain->Update(0.35f, nullptr);
    EXPECT_EQ(rain->GetPool()->GetCount(), 3);
    EXPECT_NEAR(rain->GetEmitTimer(), 0.05f, 1e-5f);

    // Ten drops a second: five seconds of frames with drops that live ten.
    auto steady = Loaded("t=\"10\"");
    // 300 frames of 1/60 s make 5 s, so 50 drops are due and none has reached its ten seconds yet.
    // The rounding of the summed steps may hold the last one back, hence 49 is accepted.
    for (int i = 0; i < 300; ++i)
        steady->Update(1.0f / 60, nullptr);
    EXPECT_GE(steady->GetPool()->GetCount(), 49);
    EXPECT_LE(steady->GetPool()->GetCount(), 50);
}

TEST_F(RainTest, DropsAreStreaksAlongTheirMotion)
{
    // Equal lower and upper limits take the chance out of the start place and the fall speed, so
    // the two rains can be compared exactly, 650 units apart. The second one spells its attributes
    // in another case and must read the same.
    auto left = Loaded(R"(Xmin="0" Xmax="0" VzMin="-900" VzMax="-900" Size="10" Alpha="0.5")");
    auto right = Loaded(R"(XMIN="650" XMAX="650" vzmin="-900" vzmax="-900" size="10" alpha="0.5")");
    // One drop is born at 0.1 s and 0.05 s is carried over, so the 0.1 s step further down adds
    // exactly one more.
    left->Update(0.15f, nullptr);
    right->Update(0.15f, nullptr);
    const SParticle& a = left->GetPool()->GetParticle(0);
    const SParticle& b = right->GetPool()->GetParticle(0);
    // At gust phase 0.015 the sideways speed is the same for both, less 0.13 units per unit of x.
    EXPECT_NEAR(a.velocity.x - b.velocity.x, 84.5f, 1e-3f);
    EXPECT_FLOAT_EQ(a.velocity.z, -900.0f);
    // Taking velocity times age off the position leads back to the height where the drop was born.
    EXPECT_FLOAT_EQ(a.position.z - a.velocity.z * a.age, 512.0f);
    EXPECT_FLOAT_EQ(a.sizeAcross, 10.0f);
    EXPECT_FLOAT_EQ(a.sizeAlong, 20.0f);
    // The top byte is the alpha: 0.5 * 255 = 127.5, rounded up to 128, or 0x80.
    EXPECT_EQ(a.colour, 0x80000000u) << "alpha 0.5, no colour";
    EXPECT_NEAR(a.axis.x, a.velocity.x / std::hypot(a.velocity.x, a.velocity.z), 1e-5f);
    EXPECT_NEAR(a.axis.Length(), 1.0f, 1e-5f);

    // Object alpha reaches new drops only.
    left->SetAlpha(0.0f);
    left->Update(0.1f, nullptr);
    ASSERT_EQ(left->GetPool()->GetCount(), 2);
    EXPECT_EQ(left->GetPool()->GetParticle(0).colour, 0x80000000u);
    EXPECT_EQ(left->GetPool()->GetParticle(1).colour, 0u);
}

TEST_F(RainTest, AFullPoolReshapesItsLastDrop)
{
    auto rain = Loaded(R"(Size="7")");
    PointsSystem& pool = *rain->GetPool();
    // Filling the pool by hand leaves no room, so the drop due after 0.1 s cannot become a new
    // particle.
    while (pool.GetCount() < pool.GetCapacity())
        pool.Emit(0, 0, 0, 0, 0, -100, 0, 0);
    rain->Update(0.11f, nullptr);
    EXPECT_EQ(pool.GetCount(), pool.GetCapacity());
    EXPECT_FLOAT_EQ(pool.LastParticle()->sizeAcross, 7.0f);
    // The first drop has not taken the size 7, so the rain's settings are not spread over the
    // whole pool.
    EXPECT_FLOAT_EQ(pool.GetParticle(0).sizeAcross, -5.0f);
}

TEST_F(RainTest, ValuesThatWouldHangOrEmptyThePoolTakeDefaults)
{
    struct Case
    {
        const char* attributes;
        float interval;
        int capacity; // -1: no pool
        // One line is expected for each value replaced by its default, so T and dt both bad give
        // two.
        std::size_t logLines;
    };
    // A life of 0.05 s with 0.1 s between drops is accepted without a complaint but gives no pool.
    // In the last row 1e30 / 1e-30 is far beyond what a float or an int can hold, and the capacity
    // stops at 20000.
    const Case cases[] = {
        {R"(dt="0")", 0.1f, 11, 1},
        {R"(dt="-1")", 0.1f, 11, 1},
        {R"(T="0")", 0.1f, 11, 1},
        {R"(T="-3" dt="0")", 0.1f, 11, 2},
        {R"(T="0.05" dt="0.1")", 0.1f, -1, 0},
        {R"(T="1e30" dt="1e-30")", 1e-30f, 20000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // Earlier cases have already written to the same log, so only the growth of the count
        // belongs to this one.
        const std::size_t before = log.Count("is not above 0");
        auto rain = Loaded(c.attributes);
        EXPECT_FLOAT_EQ(rain->GetInterval(), c.interval);
        EXPECT_EQ(log.Count("is not above 0") - before, c.logLines);
        if (c.capacity < 0)
            EXPECT_EQ(rain->GetPool(), nullptr);
        else
            EXPECT_EQ(rain->GetPool()->GetCapacity(), c.capacity);
        // With an interval of 1e-30 s, half a second would ask for some 5e29 drops. The call has
        // to return all the same, and may leave no more than one interval in the timer.
        EXPECT_EQ(rain->Update(0.5f, nullptr), 0);
        EXPECT_EQ(rain->Render(), 0);
        EXPECT_LE(rain->GetEmitTimer(), rain->GetInterval());
    }
    EXPECT_EQ(log.Count("drops, using 20000"), 1u);
}

TEST_F(RainTest, ThePoolComesWithTheScenesLoadAndFollowsThePlacement)
{
    auto rain = Loaded("", 0);
    EXPECT_EQ(rain->GetPool(), nullptr);
    rain->Update(0.5f, nullptr);
    EXPECT_GT(rain->GetGustPhase(), 0.0f) << "the gust cycle runs without a pool";
    EXPECT_EQ(rain->Load(1), 1);
    ASSERT_NE(rain->GetPool(), nullptr);
    rain->Update(0.25f, nullptr);
    EXPECT_GT(rain->GetPool()->GetCount(), 0);
    EXPECT_EQ(rain->Load(1), 1);
    EXPECT_EQ(rain->GetPool()->GetCount(), 0) << "a rebuilt pool drops the drops in flight";

    rain->SetWorldMatrix3D(qelmath::Mat4<float>::Translation({0, 0, -40}));
    rain->Update(0.25f, nullptr);
    qelcore::CRenderSystem& rs = *core.GetRender();
    rs.Begin();
    rain->Render();
    ASSERT_EQ(rs.GetDrawRecords().size(), 1u);
    EXPECT_FLOAT_EQ(rs.GetDrawRecords()[0].world.m[3][2], -40.0f);
}
