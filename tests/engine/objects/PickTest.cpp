// Hit models: the vertical ray against the triangles under the full drawing matrix, and the ground
// region built from them.

#include "engine/base/GameRand.h"
#include "engine/objects/TriangleObject3D.h"
#include "tests/engine/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

using qelgame::CTriangleObject3D;
using M = qelmath::Mat4<float>;
using V = qelmath::Vec3<float>;

namespace
{
// The scene's zoom: twice as large, then shifted (a back matrix as the zoom camera builds it).
const M kZoom = M::Scale({2, 1, 2}) * M::Translation({-30, 0, 40});

// T_U in model space: x 0..90, z 0..60 without the notch 30..60 x 30..60, on y = x/10 + z/20,
// stored at (-45, 0, -30). Under the zoom, model (mx, mz) lands on world (2 mx - 120, 2 mz - 20).
V World(float mx, float mz)
{
    return {2 * mx - 120, 0, 2 * mz - 20};
}
float Tilt(float mx, float mz)
{
    return mx / 10 + mz / 20;
}
} // namespace

TEST(Pick, ConcaveModelUnderAZoomMatrix)
{
    merrow::test::SNullScene scene;
    CTriangleObject3D hit(&scene.core);
    ASSERT_TRUE(hit.LoadModel(L"pick.QELT", L"T_U", 8, nullptr));
    hit.SetWorldMatrix3D(kZoom);

    struct SCase
    {
        const char* what;
        V point;
        bool hit;
        float h;
    } cases[] = {
        {"inside the bottom bar", World(15, 15), true, Tilt(15, 15)},
        {"inside the right post", World(75, 45), true, Tilt(75, 45)},
        {"on the outer edge", World(90, 15), true, Tilt(90, 15)},
        {"on the corner of the notch", World(30, 30), true, Tilt(30, 30)},
        {"in the notch, on the projection of a wall standing there", World(45, 45), false, 0},
        {"just outside the outer edge", World(90.5f, 15), false, 0},
        {"hit without the zoom, outside with it", {-40, 0, -25}, false, 0},
    };
    for (const auto& c : cases)
    {
        float h = -777;
        EXPECT_EQ(hit.PickOrthoPointY(c.point, h) != 0, c.hit) << c.what;
        if (c.hit)
            EXPECT_NEAR(h, c.h, 1e-4) << c.what;
        else
            EXPECT_EQ(h, -777) << c.what << ": a miss leaves h alone";
    }

    // Picks follow the object's own placement too, and ignore visibility.
    hit.SetVisible(0);
    hit.AddPositionX3D(10); // 20 world units under the zoom
    float h = 0;
    EXPECT_TRUE(hit.PickOrthoPointY(World(90, 15) + V{20, 0, 0}, h));
    EXPECT_FALSE(hit.PickOrthoPointY(World(5, 15), h));
}

TEST(Pick, HighestOfOverlappingTrianglesWins)
{
    merrow::test::SNullScene scene;
    CTriangleObject3D hit(&scene.core);
    ASSERT_TRUE(hit.LoadModel(L"pick.QELT", L"T_Layers", 0, nullptr));
    // Lower square 0..40 at height 5, upper 20..60 at 15; the stored transform is the identity.
    const struct
    {
        float x, z, h;
    } cases[] = {{10, 10, 5}, {30, 30, 15}, {20, 20, 15}, {40, 40, 15}, {50, 50, 15}, {35, 5, 5}};
    for (const auto& c : cases)
    {
        float h = 0;
        EXPECT_TRUE(hit.PickOrthoPointY({c.x, 123, c.z}, h)) << c.x << ", " << c.z;
        EXPECT_FLOAT_EQ(h, c.h) << c.x << ", " << c.z;
    }
    float h = 0;
    EXPECT_FALSE(hit.PickOrthoPointY({50, 0, 10}, h));
}

TEST(Pick, RegionCoversTheGroundOutlineEvenly)
{
    merrow::test::SNullScene scene;
    CTriangleObject3D hit(&scene.core);
    ASSERT_TRUE(hit.LoadModel(L"pick.QELT", L"T_U", 8, nullptr));
    hit.SetWorldMatrix3D(kZoom);
    ASSERT_TRUE(hit.IsCreateRegion());
    EXPECT_TRUE(hit.GetRegion().IsEmpty()) << "nothing is built before CreateRegion";
    hit.CreateRegion();
    hit.CreateRegion(); // built again, not added twice

    const qelgame::CGeometryRegion3D region = hit.GetRegion(); // a value: keeps what it was built from
    EXPECT_FLOAT_EQ(region.GetArea(), (90 * 60 - 30 * 30) * 4.0f) << "the wall adds nothing";
    EXPECT_TRUE(region.Contains(World(15, 15).x, World(15, 15).z));
    EXPECT_FALSE(region.Contains(World(45, 45).x, World(45, 45).z));

    qelcore::EngineSrand(7);
    int inLeftPost = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i)
    {
        V p = region.RandomPoint();
        float h = 0;
        ASSERT_TRUE(hit.PickOrthoPointY(p, h)) << p.x << ", " << p.z;
        ASSERT_NEAR(p.y, h, 1e-3) << "the point lies on the surface";
        float mx = (p.x + 120) / 2, mz = (p.z + 20) / 2;
        if (mx < 30 && mz > 30)
            ++inLeftPost;
    }
    // The left post is 900 of the 4500 units of area.
    EXPECT_NEAR(inLeftPost / double(n), 0.2, 0.03);

    // Moving the object changes the picks at once, the region only when built again.
    hit.SetWorldMatrix3D(M::Identity());
    EXPECT_EQ(hit.GetRegion().GetArea(), region.GetArea());
    hit.CreateRegion();
    EXPECT_FLOAT_EQ(hit.GetRegion().GetArea(), 90 * 60 - 30 * 30);

    // A model of walls only has triangles but no ground to spawn on.
    CTriangleObject3D walls(&scene.core);
    ASSERT_TRUE(walls.LoadModel(L"pick.QELT", L"T_Flat", 8, nullptr));
    EXPECT_FALSE(walls.IsCreateRegion());
    walls.CreateRegion();
    EXPECT_TRUE(walls.GetRegion().IsEmpty());
    EXPECT_EQ(walls.GetRegion().RandomPoint(), (V{0, 0, 0}));
}
