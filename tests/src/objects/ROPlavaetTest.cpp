// The float: the reach of its two sine curves, the displacement level code reads, and a still axis.

#include "src/objects/ROPlavaet.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Runs one floating object in two set-ups: its built-in settings, and settings given per axis. The
// fixture writes a room with one model, S_boat, at x 200 and z -100, and each test loads it and
// steps Update. GetOffset then gives the displacement, which Render adds to the model's own place.
struct Float : SObjectFixture
{
    Float() { Write("room.QELM", CModelWriter().Quad("S_boat", 40, 20, 200, 5, -100).Text()); }
};

TEST_F(Float, MovesAboutTheFilePlaceWithinItsAmplitudes)
{
    CROPlavaet f(core);
    ASSERT_EQ(f.Load(Props(R"(<Properties NameModel="S_boat"/>)"), L"room.QELM", 0, nullptr), 0);
    EXPECT_EQ(f.GetOffset(), (qelmath::Vec3<float>{0, 0, 0})) << "before the first update";
    float mostX = 0.0f, mostZ = 0.0f;
    // 600 steps of 0.05 s make 30 s, enough for both curves to come close to their crests. The
    // lower bounds below need that: a short run could stay within the amplitudes without ever
    // reaching them.
    for (int i = 0; i < 600; ++i)
    {
        f.Update(0.05f, nullptr);
        mostX = std::max(mostX, std::fabs(f.GetOffset().x));
        mostZ = std::max(mostZ, std::fabs(f.GetOffset().z));
        EXPECT_FLOAT_EQ(f.GetOffset().y, 0.0f);
    }
    EXPECT_LE(mostX, 4.0f + 1e-5f);
    EXPECT_GT(mostX, 3.9f);
    EXPECT_LE(mostZ, 1.0f + 1e-5f);
    EXPECT_GT(mostZ, 0.97f);

    f.Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].world.m[3][0], 200.0f + f.GetOffset().x, 1e-3f);
    EXPECT_NEAR(draws[0].world.m[3][2], -100.0f + f.GetOffset().z, 1e-3f);
}

TEST_F(Float, AStillAxisKeepsItsPhaseAndStaysFinite)
{
    CROPlavaet f(core);
    ASSERT_EQ(f.Load(Props(R"(<Properties NameModel="S_boat">
                                <PropertiesX Amplituda="3" Chastota="1" dAlpha="0"/>
                                <PropertiesZ Amplituda="2" Chastota="0" dAlpha="1.5707963"/>
                              </Properties>)"),
                     L"room.QELM", 0, nullptr),
              0);
    // Ten steps make 0.5 s, so at frequency 1 the x phase is 0.5 and the shift 3 * sin(0.5), about
    // 1.44. The z phase stays at a quarter turn, where the sine is 1.
    for (int i = 0; i < 10; ++i)
        f.Update(0.05f, nullptr);
    EXPECT_NEAR(f.GetOffset().x, 3.0f * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(f.GetOffset().z, 2.0f, 1e-5f) << "a frequency of 0 holds the given phase";
}
} // namespace
