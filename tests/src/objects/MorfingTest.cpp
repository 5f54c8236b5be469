// The model cross-fade: interval lengths, the two-second cross-fade, short intervals, the alpha from
// outside, and where the two models are drawn.

#include "src/objects/Morfing.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// The fixture puts two models at the same place and lets the object fade from one to the other.
// During the last two seconds of an interval the shown model's alpha is the remaining time divided
// by 2, the other model gets the rest up to 1, and at the end they swap roles. Equal T1 and T2 fix
// the interval, which makes the alphas predictable.
struct Morfing : SObjectFixture
{
    Morfing()
    {
        Write(
            "room.QELM",
            CModelWriter().Quad("S_tree", 40, 60, 120, 5, -30).Quad("S_tree_2", 40, 60, 120, 5, -30).Text());
    }
    std::unique_ptr<CMorfing> Make(const std::string& attrs)
    {
        auto o = std::make_unique<CMorfing>(core);
        EXPECT_EQ(
            o->Load(Props("<Properties NameModel=\"S_tree\" " + attrs + "/>"), L"room.QELM", 0, nullptr), 0);
        return o;
    }
    static float AlphaOf(const CMorfing& o, int i) { return o.GetModel(i)->GetAlpha(); }
};

TEST_F(Morfing, EqualBoundsSwapEveryIntervalWithATwoSecondCrossFade)
{
    auto o = Make("NameModel2=\"S_tree_2\" T1=\"3\" T2=\"3\"");
    struct Sample
    {
        float at;
        int shown;
        float alpha0, alpha1;
    } samples[] = {
        {0.5f, 0, 1.0f, 0.0f},   {1.0f, 0, 1.0f, 0.0f}, {2.0f, 0, 0.5f, 0.5f},
        {2.5f, 0, 0.25f, 0.75f}, {3.5f, 1, 0.0f, 1.0f}, {5.1f, 1, 0.525f, 0.475f},
    };
    float t = 0.0f;
    for (const Sample& s : samples)
    {
        // The time carries over between samples, so they must be in ascending order. Half a step
        // of slack stops rounding in the summed time from adding an update.
        while (t + 0.025f < s.at)
        {
            o->Update(0.05f, nullptr);
            t += 0.05f;
        }
        EXPECT_EQ(o->GetShown(), s.shown) << s.at;
        // One step of 0.05 s changes an alpha by 0.025, so 0.03 tolerates a swap that comes one
        // step early or late.
        EXPECT_NEAR(AlphaOf(*o, 0), s.alpha0, 0.03f) << s.at;
        EXPECT_NEAR(AlphaOf(*o, 1), s.alpha1, 0.03f) << s.at;
    }
    EXPECT_FLOAT_EQ(o->GetInterval(), 3.0f);
}

// Without T1 and T2 the interval is picked between 5 and 7 s, so several objects are tried. With 6
// s, 5.5 s remain after the update and no fade has begun: the outside alpha gives 1 * 0.5 and 0 *
// 0.5.
TEST_F(Morfing, DefaultIntervalsShortIntervalsAndTheAlphaFromOutside)
{
    for (int i = 0; i < 20; ++i)
    {
        auto o = Make("NameModel2=\"S_tree_2\"");
        EXPECT_GE(o->GetInterval(), 5.0f);
        EXPECT_LE(o->GetInterval(), 7.0f);
    }
    // An interval of 1 s starts half faded.
    auto shortOne = Make("NameModel2=\"S_tree_2\" T1=\"1\" T2=\"1\"");
    EXPECT_NEAR(AlphaOf(*shortOne, 0), 0.5f, 1e-5f);

    auto o = Make("NameModel2=\"S_tree_2\" T1=\"6\" T2=\"6\"");
    o->Update(0.5f, nullptr);
    o->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(*o, 0), 0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(*o, 1), 0.0f);
}

// Both models are drawn even at the start, when the second one has alpha 0. The second pass checks
// that restoring the transforms neither loses the file position nor adds it twice.
TEST_F(Morfing, BothModelsDrawWhereTheFileHasThemAlsoAfterTheSceneRestoresTransforms)
{
    auto o = Make("NameModel2=\"S_tree_2\" T1=\"3\" T2=\"3\"");
    std::vector<std::wstring> names{L"old"};
    o->GetModelNames(names);
    // The list is replaced, not extended: "old" is gone.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_tree", L"S_tree_2"}));
    for (int pass = 0; pass < 2; ++pass)
    {
        o->Render();
        const auto draws = scene.TakeDraws();
        ASSERT_EQ(draws.size(), 2u);
        for (const auto& d : draws)
        {
            EXPECT_FLOAT_EQ(d.world.m[3][0], 120.0f);
            EXPECT_FLOAT_EQ(d.world.m[3][2], -30.0f);
        }
        o->LoadTransformForMesh(); // as each scene start does
    }
    // Moving the object moves both.
    o->SetPosition3D({10, 0, 0});
    o->Render();
    // The object's position is added to the one from the file: 120 + 10 = 130.
    for (const auto& d : scene.TakeDraws())
        EXPECT_FLOAT_EQ(d.world.m[3][0], 130.0f);

    auto single = Make("T1=\"3\" T2=\"3\"");
    single->GetModelNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_tree"}));
    // An object with a single model fades out as well: after 2.5 of 3 s its alpha is 0.5 / 2 =
    // 0.25.
    single->Update(2.5f, nullptr);
    EXPECT_NEAR(AlphaOf(*single, 0), 0.25f, 1e-5f);
}
} // namespace
