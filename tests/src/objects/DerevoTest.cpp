// The wind-swayed tree: gusts, the spring of a pushed branch with and without drag, children
// carried by their parent, the draw order and the models it takes over.

#include "src/objects/Derevo.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Loads a CDerevo from a model file of five quads and an XML tree of branches, then steps it and
// checks gusts, bending, carried positions and draw order. Each quad has its own y, so a draw can
// be traced back to its branch by height alone. Load puts the branch XML inside a Properties
// element with optional attributes. Swing advances the tree by a second while measuring, so
// consecutive calls look at consecutive seconds.
struct Tree : SObjectFixture
{
    Tree()
    {
        Write("tree.QELM", CModelWriter()
                               .Quad("S_trunk", 10, 100, 0, 30, 0)
                               .Quad("S_bough", 6, 60, 0, 31, 50)
                               .Quad("S_twig", 4, 30, 0, 32, 80)
                               .Quad("S_bush", 20, 20, 100, 10, 0)
                               .Quad("S_fern", 20, 20, -100, 20, 0)
                               .Text());
    }
    std::unique_ptr<CDerevo> Load(const std::string& body, const std::string& attrs = "")
    {
        auto tree = std::make_unique<CDerevo>(core);
        EXPECT_EQ(tree->Load(Props("<Properties " + attrs + ">" + body + "</Properties>"), L"tree.QELM", 0,
                             nullptr),
                  0);
        return tree;
    }
    // The largest bend of the branch over a second.
    static float Swing(CDerevo& tree, const SDerevoBranch& b)
    {
        // Only the x part is measured, in absolute value because the branch bends to both sides; a
        // push meant for this check has to go along x.
        float most = 0.0f;
        for (int i = 0; i < 20; ++i)
        {
            tree.Update(0.05f, nullptr);
            most = std::max(most, std::fabs(b.dir.x));
        }
        return most;
    }
};

// A chain of three levels in which only the trunk has the two Uprugosti settings.
constexpr const char* kTrunk = R"(<Korni><Koren NameModel="S_trunk" KoefUprugosti="0.5" SilaUprugosti="20">
    <Child NameModel="S_bough"><Child NameModel="S_twig"/></Child></Koren></Korni>)";

TEST_F(Tree, GustsFollowTheirRanges)
{
    // MinSila alone fixes the force at exactly 2, and ValueReverse 1 turns it to -2 for every
    // gust. A MaxSila of 0 gives no force, nor does leaving out either pair of times.
    struct Case
    {
        const char* veter;
        float force;
    } cases[] = {
        {R"(<Veter MinDTime="1" MaxDTime="2" MinTimeSila="1" MaxTimeSila="1" MinSila="2"/>)", 2.0f},
        {R"(<Veter MinDTime="1" MaxDTime="2" MinTimeSila="1" MaxTimeSila="1" MinSila="2" ValueReverse="1"/>)",
         -2.0f},
        {R"(<Veter MinDTime="1" MaxDTime="2" MinTimeSila="1" MaxTimeSila="1" MinSila="2" ValueReverse="0"/>)",
         2.0f},
        {R"(<Veter MinDTime="1" MaxDTime="2" MinTimeSila="1" MaxTimeSila="1" MaxSila="0"/>)", 0.0f},
        {R"(<Veter MinTimeSila="1" MaxTimeSila="1" MinSila="2"/>)", 0.0f},
        {R"(<Veter MinDTime="1" MaxDTime="2" MinSila="2"/>)", 0.0f},
    };
    for (const Case& c : cases)
    {
        auto tree = Load(std::string(kTrunk) + c.veter);
        tree->Update(0.05f, nullptr); // the first update starts a gust at once
        EXPECT_FLOAT_EQ(tree->GetGustForce(), c.force) << c.veter;
        // Over the next 2 s the force may drop to 0 between gusts, but it must not take another
        // size or sign.
        for (int i = 0; i < 40; ++i)
        {
            tree->Update(0.05f, nullptr);
            if (c.force != 0.0f)
                EXPECT_TRUE(tree->GetGustForce() == 0.0f || tree->GetGustForce() == c.force) << c.veter;
            else
                EXPECT_FLOAT_EQ(tree->GetGustForce(), 0.0f) << c.veter;
        }
    }
}

TEST_F(Tree, APushedBranchSwingsOnWithoutDragAndSettlesWithIt)
{
    for (float drag : {0.0f, 0.05f})
    {
        auto tree = Load(kTrunk, "KoefSopr=\"" + std::to_string(drag) + "\"");
        // The push comes before any update, and with no Veter element in the XML it is what sets
        // the trunk moving.
        ASSERT_NE(tree->PushBranch(L"S_trunk", {1, 0, 0}, 0.2f, 0.5f), nullptr);
        const SDerevoBranch& trunk = *tree->FindBranch(L"S_trunk");
        const float early = Swing(*tree, trunk);
        // Guards the comparisons below, which would say little if the branch had hardly moved to
        // begin with.
        EXPECT_GT(early, 0.05f) << drag;
        // Skips eight seconds, so late measures the tenth second against the first.
        for (int i = 0; i < 8; ++i)
            Swing(*tree, trunk);
        const float late = Swing(*tree, trunk);
        if (drag == 0.0f)
            EXPECT_GT(late, 0.5f * early) << "no drag: the swing goes on";
        else
            EXPECT_LT(late, 0.01f * early) << "drag: the branch settles";
    }
    // An unknown branch name is answered with null.
    EXPECT_EQ(Load(kTrunk)->PushBranch(L"S_none", {1, 0, 0}, 1.0f, 1.0f), nullptr);
}

TEST_F(Tree, ChildrenAreCarriedByTheirParent)
{
    auto tree = Load(kTrunk);
    const SDerevoBranch& twig = *tree->FindBranch(L"S_twig");
    // Taken before any update. The twig is nested under the bough at z 50, yet its z is 80 and not
    // 130: places in the file are absolute, not offsets from the parent.
    const qelmath::Mat4<float> rest = tree->GetBranchMatrix(L"S_twig");
    EXPECT_NEAR(rest.m[3][0], 0.0f, 1e-4f);
    EXPECT_NEAR(rest.m[3][2], 80.0f, 1e-4f) << "at rest every branch stands where the file puts it";
    tree->PushBranch(L"S_trunk", {1, 0, 0}, 2.0f, 0.5f);
    for (int i = 0; i < 10; ++i)
        tree->Update(0.05f, nullptr);
    // The push went to the trunk, two levels up, so the shift has to pass through the bough to
    // reach the twig.
    const qelmath::Mat4<float> moved = tree->GetBranchMatrix(L"S_twig");
    EXPECT_GT(std::fabs(moved.m[3][0]), 1.0f) << "the twig moves with the trunk";
    EXPECT_FLOAT_EQ(twig.dir.x, 0.0f) << "without a force of its own it does not bend itself";
    EXPECT_EQ(tree->GetBranchMatrix(L"S_none"), qelmath::Mat4<float>::Identity());

    // Without wind, pull or push nothing moves.
    auto calm = Load(kTrunk);
    for (int i = 0; i < 20; ++i)
        calm->Update(0.05f, nullptr);
    // Exact equality with the rest matrix of the other tree: a second of updates without force
    // must not add even a rounding drift.
    EXPECT_EQ(calm->GetBranchMatrix(L"S_twig"), rest);
}

TEST_F(Tree, DrawsFarBranchesFirstAndNamesTheModelsItTakesOver)
{
    // The roots are listed out of drawing order, with y 20, 30 and 10, and mixed with a root whose
    // model does not exist, a child whose model does not exist and a root without a name.
    auto tree =
        Load(std::string(R"(<Korni><Koren NameModel="S_fern"/><Koren NameModel="S_none"/>)") +
             R"(<Koren NameModel="S_trunk"><Child NameModel="S_bough"/><Child NameModel="S_lost"/></Koren>)" +
             R"(<Koren NameModel="S_bush"/><Koren/></Korni>)");
    // Of five Koren elements only the fern, the trunk and the bush count; the bough is a child and
    // not a root.
    EXPECT_EQ(tree->GetRootCount(), 3);
    EXPECT_NE(scene.log.Text().find("LoadDerevo. Load koren transform file = tree.QELM model = S_none"),
              std::string::npos);
    EXPECT_NE(scene.log.Text().find("LoadDerevo. Load model file = tree.QELM model = S_lost"),
              std::string::npos);
    tree->Render();
    std::vector<float> heights;
    for (const auto& d : scene.TakeDraws())
        heights.push_back(d.world.m[3][1]);
    // Drawing goes by ascending y across roots and children alike: bush, fern, trunk, bough.
    EXPECT_EQ(heights, (std::vector<float>{10, 20, 30, 31}));

    std::vector<std::wstring> names;
    tree->GetModelNames(names);
    // Names come in the order of the XML, each parent before its child, and branches that failed
    // to load are left out.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_fern", L"S_trunk", L"S_bough", L"S_bush"}));

    // Loading again gives the same tree, not a second set of branches.
    ASSERT_EQ(tree->Load(Props(R"(<Properties><Korni><Koren NameModel="S_bush"/></Korni></Properties>)"),
                         L"tree.QELM", 0, nullptr),
              0);
    names.clear();
    tree->GetModelNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"S_bush"});
    // The sorted list must be rebuilt along with the branches, or entries of the first tree would
    // remain in it.
    EXPECT_EQ(tree->GetRenderList().size(), 1u);
}
} // namespace
