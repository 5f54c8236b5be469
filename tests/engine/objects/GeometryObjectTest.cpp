#include "engine/core/GameCore.h"
#include "engine/objects/BaseGeometryObject.h"

#include <gtest/gtest.h>
#include <numbers>

using qelgame::CBaseGeometryObject;
using M = qelmath::Mat4<float>;
using V = qelmath::Vec3<float>;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const V& a, const V& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectNear(const M& a, const M& b, float eps = 1e-4f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << "element " << i << "," << j;
}

// A model-like object: a subclass hands over the node transform and box of its model.
class CModelStub : public CBaseGeometryObject
{
public:
    CModelStub() : CBaseGeometryObject(nullptr) {}
    void GiveModel(const M& stored, const qelmath::AABBox3<float>& box)
    {
        SetStoredTransform(stored);
        SetModelBox(box);
    }
};

// A parent that carries a child with its placement matrix, as the game's composite objects do.
class CParentStub : public CBaseGeometryObject
{
public:
    CParentStub() : CBaseGeometryObject(nullptr) {}
    CBaseGeometryObject child{nullptr};
    void UpdateTempMatrix() override
    {
        CBaseGeometryObject::UpdateTempMatrix();
        child.SetWorldMatrix3D(GetPlacementMatrix3D());
    }
};
} // namespace

TEST(GeometryObject, DrawingMatrixScalesTurnsThenPlacesThroughLocationAndWorld)
{
    CBaseGeometryObject o(nullptr);
    // Defaults: identity everywhere.
    ExpectNear(o.GetTempMatrix3D(), M::Identity());
    ExpectNear(o.GetDirection3D(), {1, 0, 0});

    o.SetScale(2, 1, -1); // negative z mirrors vertically
    o.SetAngleAxisY(kPi / 2);
    o.SetPosition3D({10, 0, 5});
    // Scale first, then the quarter turn (x toward z, counter-clockwise on screen), then the position.
    ExpectNear(o.GetTempMatrix3D().TransformPoint({1, 0, 0}), {10, 0, 7});
    ExpectNear(o.GetTempMatrix3D().TransformPoint({0, 0, 1}), {11, 0, 5});
    // The placement matrix carries the position only.
    ExpectNear(o.GetPlacementMatrix3D().TransformPoint({1, 0, 0}), {11, 0, 5});

    o.SetLocationMatrix3D(M::Translation({100, 0, 0}));
    o.SetWorldMatrix3D(M::Scale({0.5f, 1, 0.5f}) * M::Translation({0, 0, 50}));
    ExpectNear(o.GetTempMatrix3D().TransformPoint({1, 0, 0}), {55, 0, 53.5f});
    ExpectNear(o.GetPlacementMatrix3D().TransformPoint({0, 0, 0}), {55, 0, 52.5f});

    // Single-axis setters change one component; the others stay.
    o.SetScaleX(-4);
    o.AddPositionZ3D(1);
    o.SetPositionX3D(0);
    ExpectNear(o.GetScale(), {-4, 1, -1});
    ExpectNear(o.GetPosition3D(), {0, 0, 6});
    o.SetLocationMatrix3D(M::Identity());
    o.SetWorldMatrix3D(M::Identity());
    ExpectNear(o.GetTempMatrix3D().TransformPoint({1, 0, 0}), {0, 0, 2});
}

TEST(GeometryObject, RotateAxisYTurnsRelativeToTheCurrentOrientation)
{
    CBaseGeometryObject turned(nullptr), absolute(nullptr);
    turned.SetAngleAxisY(0.3f);
    turned.RotateAxisY(0.4f);
    absolute.SetAngleAxisY(0.7f);
    ExpectNear(turned.GetTempMatrix3D(), absolute.GetTempMatrix3D());
    ExpectNear(turned.GetDirection3D(), {std::cos(0.7f), 0, std::sin(0.7f)});

    // SetDirection3D then RotateAxisY (the swinging objects): the turn adds to the given direction.
    turned.SetDirection3D({0, 0, 1});
    turned.RotateAxisY(kPi / 2);
    ExpectNear(turned.GetDirection3D(), {-1, 0, 0});
    ExpectNear(turned.GetTempMatrix3D().TransformPoint({1, 0, 0}), {-1, 0, 0});

    // A given orientation (here a shear) turns as a whole and survives later placement changes.
    M shear = M::Identity();
    shear.m[2][0] = 0.5f;
    CBaseGeometryObject given(nullptr);
    given.SetOrientationMatrix3D(shear);
    given.SetScale(2, 2, 2);
    given.SetPosition3D({1, 0, 0});
    ExpectNear(given.GetTempMatrix3D().TransformPoint({0, 0, 1}), {2, 0, 2});
    given.RotateAxisY(kPi / 2);
    // (1, 0, 2) turned a quarter: (-2, 0, 1), plus the position.
    ExpectNear(given.GetTempMatrix3D().TransformPoint({0, 0, 1}), {-1, 0, 1});
    // Setting a direction again builds O from d and u.
    given.SetDirection3D({1, 0, 0});
    given.SetUp3D({0, 1, 0});
    ExpectNear(given.GetTempMatrix3D().TransformPoint({0, 0, 1}), {1, 0, 2});
}

TEST(GeometryObject, LoadTransformForMeshReproducesTheStoredTransform)
{
    M shear = M::Identity();
    shear.m[2][0] = 0.25f;
    const struct
    {
        M stored;
        bool orthogonal;
    } cases[] = {
        {M::Scale({2, 3, 4}) * M::RotationY(0.5f) * M::Translation({5, 6, 7}), true},
        {M::Scale({-1.5f, 1, 1}) * M::RotationY(1.0f) * M::Translation({-20, 0, 30}), true}, // mirrored
        {M::Scale({1, 1, -2}) * M::RotationX(0.3f) * M::Translation({0, -4, 0}), true}, // mirrored, tilted
        {shear * M::Scale({1, 2, 1}) * M::Translation({1, 2, 3}), false},
    };
    for (const auto& [stored, orthogonal] : cases)
    {
        CModelStub o;
        o.SetLocationMatrix3D(M::Translation({9, 9, 9}));
        o.GiveModel(stored, {});
        o.LoadTransformForMesh();
        ExpectNear(o.GetTempMatrix3D(), stored);
        ExpectNear(o.GetPosition3D(), stored.GetTranslation());
        ExpectNear(o.GetLocationMatrix3D(), M::Identity());
        EXPECT_NEAR(o.GetDirection3D().Length(), 1.0f, 1e-5f);

        // The scene's back matrix applies on top; moving the object afterwards moves the model.
        const M back = M::Scale({0.5f, 1, 0.5f}) * M::Translation({0, 0, 50});
        o.SetWorldMatrix3D(back);
        ExpectNear(o.GetTempMatrix3D(), stored * back);
        o.AddPositionX3D(10);
        ExpectNear(o.GetTempMatrix3D(), stored * M::Translation({10, 0, 0}) * back);

        // Rebuilding O from d and u (a swinging object sets its rest direction every frame) keeps a
        // mirrored model mirrored.
        if (orthogonal)
        {
            o.SetDirection3D(o.GetDirection3D());
            ExpectNear(o.GetTempMatrix3D(), stored * M::Translation({10, 0, 0}) * back);
        }
    }

    // Without a model there is nothing to restore: the placement stays.
    CModelStub empty;
    empty.SetPosition3D({1, 2, 3});
    empty.LoadTransformForMesh();
    ExpectNear(empty.GetPosition3D(), {1, 2, 3});
    // Release forgets the model's transform.
    CModelStub released;
    released.GiveModel(M::Translation({5, 0, 0}), {});
    EXPECT_EQ(released.Release(), 0);
    released.LoadTransformForMesh();
    ExpectNear(released.GetPosition3D(), {0, 0, 0});
}

TEST(GeometryObject, EverySetterReachesAnUpdateTempMatrixOverride)
{
    CParentStub parent;
    parent.child.SetPosition3D({1, 0, 0});
    parent.SetPosition3D({10, 0, 20});
    ExpectNear(parent.child.GetTempMatrix3D().TransformPoint({0, 0, 0}), {11, 0, 20});
    parent.SetWorldMatrix3D(M::Translation({0, 0, 100}));
    ExpectNear(parent.child.GetTempMatrix3D().TransformPoint({0, 0, 0}), {11, 0, 120});
    parent.SetLocationMatrix3D(M::Translation({0, 5, 0}));
    ExpectNear(parent.child.GetTempMatrix3D().TransformPoint({0, 0, 0}), {11, 5, 120});
}

TEST(GeometryObject, BoxesAreRelativeToThePositionOrInTheWorld)
{
    CModelStub o;
    qelmath::AABBox3<float> box;
    EXPECT_TRUE(o.GetAABBox(1).IsEmpty());
    box.Extend(V{-1, -1, -2});
    box.Extend(V{1, 1, 2});
    o.GiveModel(M::Identity(), box);
    o.SetScale(2, 1, 1);
    o.SetAngleAxisY(kPi / 2);
    o.SetPosition3D({100, 0, 0});
    qelmath::AABBox3<float> local = o.GetAABBox(0), world = o.GetAABBox(1);
    ExpectNear(local.min, {-2, -1, -2});
    ExpectNear(local.max, {2, 1, 2});
    ExpectNear(world.min, {98, -1, -2});
    ExpectNear(world.max, {102, 1, 2});
}

TEST(BaseObject, ANullCoreFollowsTheCurrentCore)
{
    CBaseGeometryObject o(nullptr);
    EXPECT_EQ(o.GetCore(), nullptr);
    EXPECT_EQ(o.GetRenderSystem(), nullptr);
    {
        qelgame::CGameCore first;
        EXPECT_EQ(o.GetCore(), &first);
        qelgame::SCoreOptions options;
        options.nullRenderDevice = true;
        qelgame::CGameCore second(options);
        EXPECT_EQ(o.GetCore(), &second);
        EXPECT_TRUE(second.GetOptions().nullRenderDevice);
        CBaseGeometryObject bound(&first);
        EXPECT_EQ(bound.GetCore(), &first);
    }
    EXPECT_EQ(qelgame::CGameCore::GetCurrent(), nullptr);

    o.SetName(L"Back_5");
    EXPECT_STREQ(o.GetName(), L"Back_5");
    o.SetName(nullptr);
    EXPECT_STREQ(o.GetName(), L"");
    EXPECT_EQ(o.GetVisible(), 1);
    EXPECT_EQ(o.GetAlpha(), 1.0f);
}
