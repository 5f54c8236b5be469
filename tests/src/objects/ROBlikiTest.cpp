// Glints on a point set: slots and birth rate, each glint's brightness over its life and its
// sprite's corners, the default names of the point set, and values that would stall the births.

#include "src/objects/ROBliki.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// Gives each test a scene whose room.QELM holds one 16 by 16 sprite. A test writes its points with
// PointSet, loads the object with Make, steps it with Update and reads the glints back out of the
// vertex buffer. PointSet has to come before Make, because the points are already in place when
// Load returns.
struct ROBliki : SObjectFixture
{
    ROBliki() { Write("room.QELM", CModelWriter().Quad("S_glint", 16, 16, 0, 3, 0).Text()); }

    // The default file and name are the ones the object finds by itself when it loads S_glint from
    // room.QELM, so a test names a point set in its attributes only to depart from them.
    void PointSet(const std::vector<qelmath::Vec3<float>>& points, const std::string& file = "room.QELP",
                  const std::string& name = "P_glint")
    {
        Write(file, CModelWriter().Points(name, points).Text());
    }
    // Load is expected to return 0 even when the attributes name no model or a missing point set;
    // HasModel and HasPoints tell those cases apart.
    std::unique_ptr<CROBliki> Make(const std::string& attrs)
    {
        auto o = std::make_unique<CROBliki>(core);
        EXPECT_EQ(o->Load(Props("<Properties " + attrs + "/>"), L"room.QELM", 0, nullptr), 0);
        return o;
    }
    // A glint is six vertices, two triangles, so glint g starts at vertex g * 6.
    std::vector<SVertex24> Buffer(const CROBliki& o, int glints)
    {
        return Vertices(o.GetVertexBuffer().Bytes(), static_cast<std::size_t>(glints) * 6);
    }
};

TEST_F(ROBliki, SlotsFollowTheShareOfPointsAndBirthsKeepTheirRate)
{
    std::vector<qelmath::Vec3<float>> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({static_cast<float>(i), 0, 0});
    PointSet(many);
    auto o = Make(R"(NameModel="S_glint" ProcentVisible="5" T="0.3")");
    // 5 % of 200 points is 10 slots.
    EXPECT_EQ(o->GetSize(), 10);
    EXPECT_FLOAT_EQ(o->GetBirthInterval(), 0.6f);
    EXPECT_FLOAT_EQ(o->GetHalfSize(), 8.0f);
    int births = 0;
    for (int step = 0; step < 120; ++step) // 6 s
    {
        const int before = o->GetCount();
        o->Update(0.05f, nullptr);
        // Only a rise in the count is taken as a birth. That works because a glint is gone after
        // 0.3 s, before the next is due at 0.6 s, so the count drops back to 0 in between.
        births += o->GetCount() > before ? o->GetCount() - before : 0;
        EXPECT_LE(o->GetCount(), 1); // each lives 0.3 s of its 0.6 s
    }
    // 6 s / 0.6 s is 10 births, with one either way for where the steps fall.
    EXPECT_NEAR(births, 10, 1);
}

TEST_F(ROBliki, AGlintBrightensToItsPeakAtMidLifeAndFadesAway)
{
    PointSet({{40, 2, -20}});
    auto o = Make(R"(NameModel="S_glint" ProcentVisible="100" T="1" Alpha="1")");
    ASSERT_EQ(o->GetSize(), 1);
    o->SetPosition3D({5, 0, 7});
    o->Update(1.01f, nullptr); // born, age 0
    ASSERT_EQ(o->GetCount(), 1);
    std::vector<SVertex24> v = Buffer(*o, 1);
    EXPECT_EQ(v[0].colour >> 24, 0u);
    // From here the glint's age is 0.5, then 0.95, then past its 1 s life at 1.05.
    o->Update(0.5f, nullptr);
    v = Buffer(*o, 1);
    EXPECT_EQ(v[0].colour >> 24, 255u);
    EXPECT_EQ(v[0].colour & 0xFFFFFFu, 0xFFFFFFu);
    // The corners: half the sprite model's height either side of the point, moved with the object.
    const float xs[6] = {53, 53, 37, 37, 37, 53}, zs[6] = {-5, -21, -21, -21, -5, -5};
    const float us[6] = {0, 0, 1, 1, 1, 0}, vs[6] = {0, 1, 1, 1, 0, 0};
    // x is 40 + 5 = 45 and z is -20 + 7 = -13; 8 either side gives 53 and 37, and -5 and -21.
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_FLOAT_EQ(v[k].x, xs[k]) << k;
        EXPECT_FLOAT_EQ(v[k].y, 2.0f) << k;
        EXPECT_FLOAT_EQ(v[k].z, zs[k]) << k;
        EXPECT_FLOAT_EQ(v[k].u, us[k]) << k;
        EXPECT_FLOAT_EQ(v[k].v, vs[k]) << k;
    }
    o->Update(0.45f, nullptr);
    // At age 0.95 a straight fade from the peak at 0.5 would leave about 25 of 255.
    EXPECT_LT(Buffer(*o, 1)[0].colour >> 24, 60u);

    o->Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primCount, 2);
    EXPECT_EQ(draws[0].info.settingId, rs.GetRenderSetingID(L"MT_PARTICLE"));
    // The vertices already hold the object's position, so a world matrix other than identity would
    // move the glints twice.
    EXPECT_EQ(draws[0].world, qelmath::Mat4<float>::Identity());
    o->Update(0.1f, nullptr); // past its life: replaced by a newborn
    ASSERT_EQ(o->GetCount(), 1);
    EXPECT_LT(o->GetGlints()[0].age, 0.1f);
    EXPECT_EQ(Buffer(*o, 1)[0].colour >> 24, 0u);
}

// Both points have x = 0, so a corner's x is the half size itself: 8 * 1 = 8 for the low point and
// 8 * 3 = 24 for the high one. Equal scales give 8 * 2 = 16 at either height.
TEST_F(ROBliki, HigherGlintsAreDrawnLargerWhenTheScalesDiffer)
{
    PointSet({{0, 0, 0}, {0, 10, 0}});
    for (auto [scales, low, high] : {std::tuple{"MinScale=\"1\" MaxScale=\"3\"", 8.0f, 24.0f},
                                     std::tuple{"MinScale=\"2\" MaxScale=\"2\"", 16.0f, 16.0f}})
    {
        auto o = Make(std::string("NameModel=\"S_glint\" ProcentVisible=\"100\" T=\"1\" ") + scales);
        bool seen[2] = {false, false};
        for (int i = 0; i < 100; ++i)
        {
            o->Update(0.3f, nullptr);
            const std::vector<SVertex24> v = Buffer(*o, o->GetCount());
            for (int g = 0; g < o->GetCount(); ++g)
            {
                const SVertex24& corner = v[static_cast<std::size_t>(g) * 6];
                const bool top = corner.y > 5;
                seen[top ? 1 : 0] = true;
                EXPECT_FLOAT_EQ(corner.x, top ? high : low) << scales;
            }
        }
        // Without this the size checks could pass with one of the two points never having borne a
        // glint.
        EXPECT_TRUE(seen[0] && seen[1]) << scales;
    }
}

TEST_F(ROBliki, ThePointSetIsNamedAfterTheModelUnlessTheFileSaysOtherwise)
{
    PointSet({{0, 0, 0}});
    PointSet({{0, 0, 0}}, "other.QELP", "Spots");
    EXPECT_TRUE(Make(R"(NameModel="S_glint")")->HasPoints());
    EXPECT_TRUE(Make(R"(NameModel="S_glint" FileModelP="other.QELP" NameSpline="Spots")")->HasPoints());
    // A name that is not in the file costs the object its points but not its model.
    auto none = Make(R"(NameModel="S_glint" NameSpline="Missing")");
    EXPECT_FALSE(none->HasPoints());
    EXPECT_TRUE(none->HasModel());
    auto bare = Make("");
    EXPECT_FALSE(bare->HasModel());
    EXPECT_FLOAT_EQ(bare->GetHalfSize(), 0.0f);
    bare->Update(1.0f, nullptr);
    EXPECT_EQ(bare->GetCount(), 0);
}

TEST_F(ROBliki, LifetimesAndSharesThatWouldStallTheBirthsMakeNoGlints)
{
    PointSet({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    for (const char* bad : {"T=\"0\"", "T=\"-1\"", "ProcentVisible=\"-5\"", "ProcentVisible=\"0\""})
    {
        auto o = Make(std::string("NameModel=\"S_glint\" ") + bad);
        EXPECT_GE(o->GetSize(), 0) << bad;
        for (int i = 0; i < 200; ++i)
            o->Update(0.05f, nullptr);
        EXPECT_EQ(o->GetCount(), 0) << bad;
    }
    EXPECT_NE(scene.log.Text().find("no glints are born"), std::string::npos);
}
} // namespace
