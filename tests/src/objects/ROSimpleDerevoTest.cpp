// The swing: its amplitude from the model name or the file, the turn it gives the model, and where
// the model is drawn.

#include "src/objects/ROSimpleDerevo.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace merrow::test;

namespace
{
// Checks an object that swings its model to and fro: where the size of the swing comes from, how
// the turn reaches the drawn matrix, and what a missing model does. Each test loads a fresh object
// from the fixture's room, steps it with Update and reads GetTurn or the recorded draw. Angles in
// the tables are in degrees, and this factor turns them into the radians the object reports.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

struct Swing : SObjectFixture
{
    Swing()
    {
        Write("room.QELM", CModelWriter()
                               .Quad("S_sign_hook_12", 20, 40, 100, 5, 50)
                               .Quad("Sign_12", 20, 40, -100, 5, 50)
                               .Quad("S_sign", 20, 40, 0, 5, 0)
                               .Text());
    }
};

TEST_F(Swing, TheAmplitudeComesFromTheNameUnlessTheFileGivesIt)
{
    // A number at the end of the name is not enough: S_sign_hook_12 swings 12 degrees, while
    // Sign_12 gets the same 1 degree as a name without a number. An Amplituda in the file wins
    // over the name, so 5 replaces 12.
    struct Case
    {
        const char* attrs;
        float degrees;
    } cases[] = {
        {R"(NameModel="S_sign_hook_12")", 12.0f},
        {R"(NameModel="Sign_12")", 1.0f},
        {R"(NameModel="S_sign")", 1.0f},
        {R"(NameModel="S_sign_hook_12" Amplituda="5")", 5.0f},
    };
    for (const Case& c : cases)
    {
        CROSimpleDerevo swing(core);
        ASSERT_EQ(swing.Load(Props(std::string("<Properties ") + c.attrs + "/>"), L"room.QELM", 0, nullptr),
                  0);
        EXPECT_NEAR(swing.GetAmplitude(), c.degrees * kDegree, 1e-6f) << c.attrs;
        // The largest turn over 200 steps, or 10 s, must stay within the amplitude and also reach
        // 95 % of it, so an object that hardly moves fails too.
        float most = 0.0f;
        for (int i = 0; i < 200; ++i)
        {
            swing.Update(0.05f, nullptr);
            most = std::max(most, std::fabs(swing.GetTurn()));
        }
        EXPECT_LE(most, c.degrees * kDegree + 1e-6f) << c.attrs;
        EXPECT_GT(most, 0.95f * c.degrees * kDegree) << c.attrs;
    }
}

TEST_F(Swing, TurnsTheModelAboutItsOwnOriginWhereTheFilePutsIt)
{
    CROSimpleDerevo swing(core);
    // With frequency 1 and no starting phase, the phase equals the seconds passed.
    ASSERT_EQ(swing.Load(Props(R"(<Properties NameModel="S_sign_hook_12" Chastota="1" dAlpha="0"/>)"),
                         L"room.QELM", 0, nullptr),
              0);
    swing.Update(std::numbers::pi_v<float> / 2.0f, nullptr); // the sine at its top: the full turn
    EXPECT_NEAR(swing.GetTurn(), 12.0f * kDegree, 1e-5f);
    swing.Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].world.m[3][0], 100.0f, 1e-3f);
    EXPECT_NEAR(draws[0].world.m[3][2], 50.0f, 1e-3f);
    // The first row of the world matrix is where the model's x axis ends up, so its z over its x
    // gives the turn about the vertical: sin 12 over cos 12 here.
    EXPECT_NEAR(std::atan2(draws[0].world.m[0][2], draws[0].world.m[0][0]), 12.0f * kDegree, 1e-4f);

    // The scene restores the file's placement at each start: the model is not placed twice.
    swing.LoadTransformForMesh();
    // A step of no time leaves the phase alone. Had the file's place been added a second time, x
    // would come out as 200.
    swing.Update(0.0f, nullptr);
    swing.Render();
    draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].world.m[3][0], 100.0f, 1e-3f);

    std::vector<std::wstring> names{L"old"};
    // The list starts with a foreign name to show that the call replaces the contents and does not
    // append.
    swing.GetModelNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"S_sign_hook_12"});
}

TEST_F(Swing, AMissingModelLeavesAStillObject)
{
    CROSimpleDerevo swing(core);
    // A model that is not found is no load error: the result is still 0, and the later calls have
    // to cope without a model.
    EXPECT_EQ(swing.Load(Props(R"(<Properties NameModel="S_none"/>)"), L"room.QELM", 0, nullptr), 0);
    swing.Update(1.0f, nullptr);
    swing.Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
    EXPECT_FLOAT_EQ(swing.GetTurn(), 0.0f);
}
} // namespace
