// Glints on a point model: how the scene file's values are normalised, the staggered first waits,
// one full cycle of the state machine, and what is drawn where.

#include "src/objects/Blesk.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Builds small model and XML inputs, loads a CBlesk from them and checks its points and the
// recorded draws after updates of fixed length. The constructor writes the star quad and a row of
// four points, 10 apart along x and placed at (100, 0, 50). Entry wraps the attributes of one
// Point and the three phase elements in a Properties element, and Make loads that text and expects
// 0. A test then steps Update, reads the state from GetPoints, and where drawing matters calls
// Render and takes the draws from the shared scene.
struct Blesk : SObjectFixture
{
    Blesk()
    {
        Write("room.QELM", CModelWriter().Quad("S_star", 16, 16, 0, 7, 0).Text());
        Write("glints.QELP",
              CModelWriter()
                  .Points("P_glints", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 100, 0, 50)
                  .Text());
    }
    static std::string Entry(const std::string& point, const std::string& phases = "")
    {
        return "<Properties NameModel=\"S_star\" NamePoint=\"glints.QELP\"><Point " + point + "/>" +
               (phases.empty() ? "<Begin/><Center/><End/>" : phases) + "</Properties>";
    }
    std::unique_ptr<CBlesk> Make(const std::string& xml)
    {
        auto o = std::make_unique<CBlesk>(core);
        EXPECT_EQ(o->Load(Props(xml), L"room.QELM", 0, nullptr), 0) << xml;
        return o;
    }
};

TEST_F(Blesk, PointValuesAreNormalisedAsTheyAreRead)
{
    // Each row gives the Point attributes and the pairs expected from them. A maximum left out
    // follows its minimum with range 0, so MinAlpha 0.5 gives 0.5 to 0.5. A minimum below the base
    // is raised to it: MinAlpha 0.2 with BaseAlpha 0.4 gives 0.4 to 0.9 and range 1. Negative
    // delta times of -2 and -3 end as 0 to 1, still a range.
    struct Case
    {
        const char* point;
        float baseScale, minScale, maxScale;
        int scaleRange;
        float minAlpha, maxAlpha;
        int alphaRange;
        float minDelta, maxDelta;
        int deltaRange;
    } cases[] = {
        {"", 0.1f, 1, 1, 0, 1, 1, 0, 0, 0, 0},
        {"BaseScale=\"-1\"", 0.1f, 1, 1, 0, 1, 1, 0, 0, 0, 0},
        {"MinAlpha=\"0.5\"", 0.1f, 1, 1, 0, 0.5f, 0.5f, 0, 0, 0, 0},
        {"minalpha=\"0.2\" MAXALPHA=\"0.9\" BaseAlpha=\"0.4\"", 0.1f, 1, 1, 0, 0.4f, 0.9f, 1, 0, 0, 0},
        {"BaseScale=\"2\" MinScale=\"-1\"", 2, 2, 2, 0, 1, 1, 0, 0, 0, 0},
        {"MinScale=\"0.5\" MaxScale=\"3\"", 0.1f, 0.5f, 3, 1, 1, 1, 0, 0, 0, 0},
        {"MinDeltaTime=\"2\"", 0.1f, 1, 1, 0, 1, 1, 0, 2, 2, 0},
        {"MinDeltaTime=\"-2\" MaxDeltaTime=\"-3\"", 0.1f, 1, 1, 0, 1, 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        auto o = Make(Entry(c.point));
        EXPECT_FLOAT_EQ(o->GetBaseScale(), c.baseScale) << c.point;
        EXPECT_FLOAT_EQ(o->GetScalePair().min, c.minScale) << c.point;
        EXPECT_FLOAT_EQ(o->GetScalePair().max, c.maxScale) << c.point;
        EXPECT_EQ(o->GetScalePair().range, c.scaleRange) << c.point;
        EXPECT_FLOAT_EQ(o->GetAlphaPair().min, c.minAlpha) << c.point;
        EXPECT_FLOAT_EQ(o->GetAlphaPair().max, c.maxAlpha) << c.point;
        EXPECT_EQ(o->GetAlphaPair().range, c.alphaRange) << c.point;
        EXPECT_FLOAT_EQ(o->GetDelta().min, c.minDelta) << c.point;
        EXPECT_FLOAT_EQ(o->GetDelta().max, c.maxDelta) << c.point;
        EXPECT_EQ(o->GetDelta().range, c.deltaRange) << c.point;
    }
}

TEST_F(Blesk, WithoutADelayRangeTheFirstWaitsAreStaggeredEvenly)
{
    // A delay of 2 shared by four glints puts their starts 2 / 4 = 0.5 s apart. The Begin time of
    // 5 outlasts the 2 s watched here.
    auto o = Make(Entry("MinDeltaTime=\"2\"", "<Begin MinTime=\"5\"/><Center/><End/>"));
    ASSERT_EQ(o->GetPoints().size(), 4u);
    // -1 marks a glint not yet seen in state 2, so just the first step is recorded; one that never
    // starts keeps -1 and fails the check below.
    float started[4] = {-1, -1, -1, -1};
    for (int step = 1; step <= 40; ++step)
    {
        o->Update(0.05f, nullptr);
        for (int i = 0; i < 4; ++i)
            if (started[i] < 0 && o->GetPoints()[static_cast<std::size_t>(i)].state == 2)
                started[i] = 0.05f * static_cast<float>(step);
    }
    // The tolerance is one step of 0.05 and a little over: glint 0 leaves its wait in the first
    // update, which is recorded as 0.05 and not 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(started[i], 0.5f * static_cast<float>(i), 0.051f) << "glint " << i;
}

TEST_F(Blesk, OneCycleRunsThroughEveryStateWithItsEndValues)
{
    // With no delay and three phases of 1 s each, the 70 steps of 0.05 s cover 3.5 s, enough for a
    // full cycle and the start of the next. Each phase has its own speed, so the value read in the
    // centre shows which phase it came from.
    auto o =
        Make(Entry("BaseScale=\"0.5\" MinScale=\"2\" BaseAlpha=\"0.1\" MinAlpha=\"0.8\" MinDeltaTime=\"0\"",
                   "<Begin MinTime=\"1\" MinSpeed=\"1\" Scale=\"1\"/><Center MinTime=\"1\" MinSpeed=\"2\"/>"
                   "<End MinTime=\"1\" MinSpeed=\"3\" Scale=\"-1\"/>"));
    std::vector<int> states;
    float centreAlpha = 0, centreScale = 0, centreSpeed = 0;
    for (int step = 0; step < 70; ++step)
    {
        o->Update(0.05f, nullptr);
        const SBleskPoint& g = o->GetPoints()[0];
        // Only changes of state are stored, so a phase lasting many steps gives one entry.
        if (states.empty() || states.back() != g.state)
            states.push_back(g.state);
        // Overwritten on each step in state 4, so the values checked after the loop are the last
        // ones of the centre.
        if (g.state == 4)
        {
            centreAlpha = g.alpha;
            centreScale = g.scale;
            centreSpeed = g.speed;
        }
        if (g.state == 0)
        {
            EXPECT_FLOAT_EQ(g.alpha, 0.1f);
            EXPECT_FLOAT_EQ(g.scale, 0.5f); // End scale -1: back to BaseScale
        }
    }
    // This also proves that state 0 was seen, without which the checks on the base values inside
    // the loop would not have run.
    EXPECT_EQ(states, (std::vector<int>{2, 3, 4, 5, 6, 0, 1, 2}));
    EXPECT_FLOAT_EQ(centreAlpha, 0.8f);
    // The last tenth of Begin only blends the spin: the scale holds where nine tenths put it.
    EXPECT_GE(centreScale, 0.5f + 1.5f * 0.9f - 1e-4f);
    // Base 0.5 and target 2 give 0.5 + 1.5 * 0.9 = 1.85; a scale that grew through the whole of
    // Begin would come to 2.
    EXPECT_LT(centreScale, 2.0f);
    EXPECT_FLOAT_EQ(centreSpeed, 2.0f);
}

TEST_F(Blesk, ABeginTimeOfZeroReachesTheCentreInOneUpdate)
{
    // Begin has no MinTime, which counts as 0, while the centre's 1 s holds the glint in state 4
    // long enough to be checked.
    auto o = Make(Entry("MinScale=\"3\" MinAlpha=\"0.7\"", "<Begin/><Center MinTime=\"1\"/><End/>"));
    o->Update(0.05f, nullptr); // 1 -> 2
    ASSERT_EQ(o->GetPoints()[0].state, 2);
    // One update passes through states 2 and 3. The scale lands on the full 3, not on the 0.1 +
    // 2.9 * 0.9 = 2.71 that nine tenths of a timed Begin would leave.
    o->Update(0.05f, nullptr);
    const SBleskPoint& g = o->GetPoints()[0];
    EXPECT_EQ(g.state, 4);
    EXPECT_FLOAT_EQ(g.alpha, 0.7f);
    EXPECT_FLOAT_EQ(g.scale, 3.0f);
}

TEST_F(Blesk, GlintsAreDrawnAtTheirPointsAndNotWhileChoosingWithoutBaseAlpha)
{
    auto o = Make(Entry("MinDeltaTime=\"1\" MaxDeltaTime=\"2\"")); // a range: every glint starts in state 0
    o->Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
    o->Update(0.01f, nullptr); // waiting now: drawn with alpha 0
    o->SetPosition3D({5, 0, -5});
    o->Render();
    auto draws = scene.TakeDraws();
    // An alpha of 0 does not suppress the draw: once the glints wait, all four are submitted,
    // while in state 0 none was.
    ASSERT_EQ(draws.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(draws[i].colour.w, 0.0f);
        // The point file's offset 100, the object's 5 and the point's own step add up, giving 105,
        // 115, 125 and 135. Depth works the same way: 50 - 5 = 45.
        EXPECT_FLOAT_EQ(draws[i].world.m[3][0], 105.0f + 10.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(draws[i].world.m[3][1], 7.0f); // the glint model's own height
        EXPECT_FLOAT_EQ(draws[i].world.m[3][2], 45.0f);
        EXPECT_FLOAT_EQ(draws[i].world.m[0][0], 0.1f); // BaseScale across, 1 in depth
        EXPECT_FLOAT_EQ(draws[i].world.m[1][1], 1.0f);
    }
}

TEST_F(Blesk, MissingPartsFailAndMissingModelsLeaveNoGlints)
{
    // A missing attribute or element is an error, but a model that cannot be loaded still returns
    // 0 and leaves the object empty. The last two rows also lack Point and the phases, so a
    // missing model must end the load before those are demanded.
    struct Case
    {
        std::string xml;
        int result;
        const char* log;
    } cases[] = {
        {"<Properties NamePoint=\"glints.QELP\"><Point/><Begin/><Center/><End/></Properties>", -1,
         "No find attribute  NameModel"},
        {"<Properties NameModel=\"S_star\"><Point/><Begin/><Center/><End/></Properties>", -1,
         "No find attribute  NamePoint"},
        {Entry("", "<Begin/><End/>"), -1, "No find teg Center"},
        {"<Properties NameModel=\"S_star\" NamePoint=\"glints.QELP\"><Begin/><Center/><End/></Properties>",
         -1, "No find teg Point"},
        {"<Properties NameModel=\"S_none\" NamePoint=\"glints.QELP\"/>", 0, "Load blesk model."},
        {"<Properties NameModel=\"S_star\" NamePoint=\"none.QELP\"/>", 0, "Load blesk point model."},
    };
    for (const Case& c : cases)
    {
        CBlesk o(core);
        const int r = o.Load(Props(c.xml), L"room.QELM", 0, nullptr);
        // Failure codes are folded to -1, so a row fixes the sign of the result and not the exact
        // code.
        EXPECT_EQ(r < 0 ? -1 : r, c.result) << c.xml;
        EXPECT_TRUE(o.GetPoints().empty()) << c.xml;
        EXPECT_NE(scene.log.Text().find(c.log), std::string::npos) << c.log;
        // Updating and drawing must work on an object without glints, even after a failed load.
        o.Update(1.0f, nullptr);
        o.Render();
        EXPECT_TRUE(scene.TakeDraws().empty());
    }
}

TEST_F(Blesk, LoadingTwiceGivesOneSetOfGlints)
{
    CBlesk o(core);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(o.Load(Props(Entry("")), L"room.QELM", 0, nullptr), 0);
    // The second load replaces the points of the first; appending them would give 8.
    EXPECT_EQ(o.GetPoints().size(), 4u);
}
} // namespace
