// The falling leaves: the models found by number, the life and entry edge of a leaf, its draw, and
// counts and files that give no leaves.

#include "src/objects/ROListopad.h"

#include "engine/base/Result.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
struct Leaves : SObjectFixture
{
    Leaves()
    {
        Write("leaves.QELM", CModelWriter()
                                 .Quad("S_leaf1", 20, 20)
                                 .Quad("S_leaf2", 20, 20)
                                 .Quad("S_leaf3", 20, 20)
                                 .Quad("S_leaf4", 20, 20)
                                 .Text());
    }
    std::unique_ptr<CROListopad> Load(const std::string& attrs, int expected = 0)
    {
        auto leaves = std::make_unique<CROListopad>(core);
        EXPECT_EQ(
            leaves->Load(Props("<Properties File=\"leaves.QELM\" " + attrs + "/>"), L"room.QELM", 0, nullptr),
            expected)
            << attrs;
        return leaves;
    }
};

TEST_F(Leaves, ModelsAreFoundByNumberUntilTheFirstGap)
{
    EXPECT_EQ(Load(R"(M1="S_leaf1" M2="S_leaf2" M4="S_leaf4")")->GetModelCount(), 2);
    EXPECT_EQ(Load(R"(m1="S_leaf1" m2="S_leaf2" m3="S_leaf3")")->GetModelCount(), 3);
    Load(R"(M1="S_leaf1" M2="S_none")", E_FAIL);
    EXPECT_NE(scene.log.Text().find("ROListopad failed load model S_none"), std::string::npos);
}

TEST_F(Leaves, ALeafLivesToCrossTheAreaAndEntersOnTheSideItLeaves)
{
    // Straight down at 100 units a second, margin 50: (2 * 50 + 768) / 100 s.
    auto down = Load(R"(M1="S_leaf1" Num="20" vy="-100" dAngle="0")");
    for (const CROListopad::SLeaf& leaf : down->GetLeaves())
    {
        EXPECT_NEAR(leaf.lifetime, 8.68f, 1e-4f);
        EXPECT_GT(leaf.start.z, 384.0f) << "enters at the top";
        EXPECT_GE(leaf.time, 0.0f);
        EXPECT_LE(leaf.time, leaf.lifetime);
    }
    // Down and to the right: in at the top or on the left.
    auto slant = Load(R"(M1="S_leaf1" Num="200" vx="100" vy="-100" dAngle="0.2")");
    int top = 0, left = 0;
    for (const CROListopad::SLeaf& leaf : slant->GetLeaves())
    {
        if (leaf.start.z > 384.0f)
            ++top;
        else if (leaf.start.x < -512.0f)
            ++left;
        else
            ADD_FAILURE() << "entered at " << leaf.start.x << ", " << leaf.start.z;
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(left, 0);

    // A leaf at the end of its life starts again from its edge.
    down->Update(9.0f, nullptr); // past every life
    down->Update(0.0f, nullptr); // the restart
    EXPECT_FLOAT_EQ(down->GetLeaves()[0].time, 0.0f);
}

TEST_F(Leaves, EachLiveLeafDrawsItsModelTurnedScaledAndOffset)
{
    auto leaves = Load(R"(M1="S_leaf1" Num="3" Scale="2" AddScale="0" Rot3D="0")");
    leaves->SetLocationMatrix3D(qelmath::Mat4<float>::Translation({0, 0, 100}));
    leaves->Update(0.1f, nullptr);
    leaves->Render();
    const auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    for (std::size_t i = 0; i < draws.size(); ++i)
    {
        const CROListopad::SLeaf& leaf = leaves->GetLeaves()[i];
        const qelmath::Mat4<float>& w = draws[i].world;
        EXPECT_NEAR(w.m[3][0], leaf.position.x, 1e-2f);
        EXPECT_NEAR(w.m[3][2], leaf.position.z + 100.0f, 1e-2f);
        // Scale 2 is drawn at half: one unit; with Rot3D 0 the turn is about y only.
        EXPECT_NEAR(w.m[0][0], std::cos(leaf.angle), 1e-4f);
        EXPECT_NEAR(w.m[1][1], 1.0f, 1e-4f);
        EXPECT_NEAR(w.m[1][2], 0.0f, 1e-5f);
    }
}

TEST_F(Leaves, NoLeavesForANegativeCountOrWithoutModels)
{
    for (const char* attrs : {R"(M1="S_leaf1" Num="-5")", R"(Num="10")", R"(M1="S_leaf1" Num="0")"})
    {
        auto leaves = Load(attrs);
        for (int i = 0; i < 5; ++i)
            leaves->Update(0.05f, nullptr);
        leaves->Render();
        EXPECT_TRUE(scene.TakeDraws().empty()) << attrs;
    }
    EXPECT_NE(scene.log.Text().find("Num = -5"), std::string::npos);

    // Neither File nor the scene's file: nothing to load the models from.
    CROListopad none(core);
    EXPECT_EQ(none.Load(Props("<Properties M1=\"S_leaf1\"/>"), nullptr, 0, nullptr), E_FAIL);
}
} // namespace
