// The lamp: its phases and levels over time, its fades and switching ramps, what it draws, and
// data that would stall the phase walk.

#include "src/objects/Lampa.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
struct Lampa : SObjectFixture
{
    Lampa() { Write("room.QELM", CModelWriter().Quad("S_lamp", 20, 40, 100, 5, 50).Text()); }

    // Loads a lamp with these attributes and walks it in steps of 0.05 s, sampling the level at
    // each of the times (ascending).
    std::vector<float> Levels(const std::string& attrs, const std::vector<float>& times)
    {
        CLampa lamp(core);
        EXPECT_EQ(
            lamp.Load(Props("<Properties NameModel=\"S_lamp\" " + attrs + "/>"), L"room.QELM", 0, nullptr),
            0);
        std::vector<float> out;
        float t = 0.0f;
        for (float at : times)
        {
            while (t + 0.025f < at)
            {
                lamp.Update(0.05f, nullptr);
                t += 0.05f;
            }
            out.push_back(lamp.GetLevel());
        }
        return out;
    }
};

TEST_F(Lampa, PhasesFadesAndRampsFollowTheSceneFile)
{
    struct Case
    {
        const char* attrs;
        std::vector<float> times, levels;
    } cases[] = {
        // 2 s on, 1 s off, sharp switches.
        {"TVisible=\"1\" TimeVis=\"2\" TimeUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"1\"",
         {1.0f, 2.5f, 3.5f, 5.5f},
         {1.0f, 0.2f, 1.0f, 0.2f}},
        // Each on phase ramps from 0.2 over its first half second (its clock starts on the frame
        // that switches, one frame late).
        {"TVisible=\"1\" TimeVis=\"2\" TimeUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"1\" TimeAddAlpha=\"0.5\"",
         {2.5f, 3.3f, 3.6f},
         {0.2f, 0.6f, 1.0f}},
        // Switching on takes a 0.3 s linear ramp before the on phase.
        {"TVisible=\"1\" TimeVis=\"2\" TimeUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"1\" MinTimeVis=\"0.3\"",
         {2.5f, 3.15f, 3.5f, 5.2f, 5.5f},
         {0.2f, 0.6f, 1.0f, 1.0f, 0.2f}},
        // A lamp that starts off, shifted into its phase by TempTime.
        {"TimeVis=\"1\" TimeUnVis=\"1\" MinAlpha=\"0.1\" MaxAlpha=\"0.9\" TempTime=\"0.5\"",
         {0.25f, 0.75f, 1.75f},
         {0.1f, 0.9f, 0.1f}},
        // No levels given: invisible at every moment.
        {"TVisible=\"1\" TimeVis=\"1\" TimeUnVis=\"1\"", {0.5f, 1.5f, 2.5f}, {0.0f, 0.0f, 0.0f}},
        // Any other TVisible than 0 or 1 is a state the lamp never leaves.
        {"TVisible=\"7\" TimeVis=\"1\" TimeUnVis=\"1\" MinAlpha=\"0.3\" MaxAlpha=\"1\"",
         {0.5f, 1.5f},
         {0.3f, 0.3f}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> got = Levels(c.attrs, c.times);
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_NEAR(got[i], c.levels[i], 0.03f) << c.attrs << " at " << c.times[i] << " s";
    }
}

TEST_F(Lampa, OneLongUpdateWalksThroughEveryPhaseItCovers)
{
    CLampa lamp(core);
    ASSERT_EQ(lamp.Load(Props(R"(<Properties NAMEMODEL="S_lamp" tvisible="1" TimeVis="1" TimeUnVis="1"
                                  MinAlpha="0.1" MaxAlpha="0.9"/>)"),
                        L"room.QELM", 0, nullptr),
              0);
    lamp.Update(10.5f, nullptr); // ten phases: on again
    EXPECT_EQ(lamp.GetState(), 2);
    EXPECT_FLOAT_EQ(lamp.GetLevel(), 0.9f);
    lamp.Update(1.0f, nullptr);
    EXPECT_EQ(lamp.GetState(), 0);
    EXPECT_FLOAT_EQ(lamp.GetLevel(), 0.1f);
}

TEST_F(Lampa, LengthsThatWouldStallThePhaseWalkStillLetUpdateReturn)
{
    for (const char* attrs : {"TimeVis=\"-1\" TimeUnVis=\"-1\"", "TimeVis=\"-1\" TimeUnVis=\"1\"",
                              "TimeVis=\"1e-30\" TimeUnVis=\"1e-30\" fRandTVis=\"1\" fRandTUnVis=\"1\"",
                              "TimeVis=\"1e-30\" TimeUnVis=\"0\" MinTimeVis=\"1e-30\""})
    {
        CLampa lamp(core);
        ASSERT_EQ(
            lamp.Load(Props(std::string("<Properties NameModel=\"S_lamp\" TVisible=\"1\" MaxAlpha=\"1\" ") +
                            attrs + "/>"),
                      L"room.QELM", 0, nullptr),
            0);
        for (int i = 0; i < 20; ++i)
            lamp.Update(0.5f, nullptr);
        EXPECT_GE(lamp.GetState(), 0) << attrs;
    }
    EXPECT_NE(scene.log.Text().find("TimeVis = -1 is negative"), std::string::npos);
}

TEST_F(Lampa, DrawsItsModelAtTheFilePlaceWithLevelTimesObjectAlpha)
{
    CLampa lamp(core);
    ASSERT_EQ(lamp.Load(Props(R"(<Properties NameModel="S_lamp" TVisible="1" TimeVis="2" MaxAlpha="0.8"/>)"),
                        L"room.QELM", 0, nullptr),
              0);
    lamp.SetAlpha(0.5f);
    lamp.Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].world.m[3][0], 100.0f);
    EXPECT_FLOAT_EQ(draws[0].world.m[3][2], 50.0f);
    EXPECT_NEAR(draws[0].colour.w, 0.4f, 1e-5f);
    EXPECT_FALSE(draws[0].info.render2D);

    lamp.SetRender2D(1); // as the scene starts it
    lamp.Render();
    draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].info.render2D);
}

TEST_F(Lampa, MissingNameModelFailsAndAMissingModelLeavesAStillLamp)
{
    CLampa lamp(core);
    EXPECT_LT(lamp.Load(Props(R"(<Properties TimeVis="1"/>)"), L"room.QELM", 0, nullptr), 0);
    EXPECT_NE(scene.log.Text().find("No find attribute  NameModel"), std::string::npos);

    EXPECT_EQ(lamp.Load(Props(R"(<Properties NameModel="S_none" TVisible="1" TimeVis="1" TimeUnVis="1"
                                 MaxAlpha="1"/>)"),
                        L"room.QELM", 0, nullptr),
              0);
    EXPECT_NE(scene.log.Text().find("Load lampa model."), std::string::npos);
    lamp.Update(5.0f, nullptr);
    EXPECT_FLOAT_EQ(lamp.GetLevel(), 0.0f);
    lamp.Render();
    for (const auto& d : scene.TakeDraws())
        EXPECT_EQ(d.primCount, 0);
}
} // namespace
