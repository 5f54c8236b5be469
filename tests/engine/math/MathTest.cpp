/*
 * Checks the row-vector convention of the matrices, and the box, rotation and rectangle helpers,
 * against small hand-worked values. Products read from left to right, so the left factor reaches a
 * point first, and the inverse and box tests build their transforms in that order. Results that
 * pass through trigonometry or inversion are compared within a tolerance, while stored or fallback
 * values are compared exactly.
 */
#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rect2.h"

#include <gtest/gtest.h>

#include <numbers>

using qelmath::AABBox3;
using qelmath::Mat4;
using qelmath::Vec3;
using M = Mat4<float>;
using V = Vec3<float>;

static void ExpectNear(const V& a, const V& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mat4, RowVectorsTranslateInTheLastRowAndApplyLeftFactorFirst)
{
    M t = M::Translation({10, 20, 30});
    EXPECT_EQ(t.m[3][0], 10);
    ExpectNear(t.TransformPoint({1, 2, 3}), {11, 22, 33});
    ExpectNear(t.TransformVector({1, 2, 3}), {1, 2, 3});

    // Scale then translate: the point is scaled first.
    M st = M::Scale({2, 2, 2}) * t;
    // (1, 1, 1) doubles to (2, 2, 2) and then moves to (12, 22, 32). In the swapped product below
    // it moves to (11, 21, 31) first and doubles to (22, 42, 62).
    ExpectNear(st.TransformPoint({1, 1, 1}), {12, 22, 32});
    M ts = t * M::Scale({2, 2, 2});
    ExpectNear(ts.TransformPoint({1, 1, 1}), {22, 42, 62});
}

TEST(Mat4, RotationYMatchesTheEngineRows)
{
    const float a = 0.3f;
    M r = M::RotationY(a);
    EXPECT_FLOAT_EQ(r.m[0][0], std::cos(a));
    EXPECT_FLOAT_EQ(r.m[0][2], std::sin(a));
    EXPECT_FLOAT_EQ(r.m[2][0], -std::sin(a));
    // Turning x toward z, as RotateVectorY does.
    V v{1, 0, 0};
    qelmath::RotateVectorY(v, a);
    ExpectNear(r.TransformVector({1, 0, 0}), v);
}

TEST(Mat4, InverseUndoesAGeneralTransformAndSingularGivesIdentity)
{
    M m = M::Scale({2, 3, 0.5f}) * M::RotationZ(0.7f) * M::RotationX(-0.2f) * M::Translation({5, -6, 7});
    M p = m * m.Inverse();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(p.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    // A y scale of zero makes the determinant zero, so there is no inverse to return.
    EXPECT_EQ(M::Scale({1, 0, 1}).Inverse(), M::Identity());
}

TEST(AABBox3, TransformBoundsEveryCorner)
{
    AABBox3<float> b;
    EXPECT_TRUE(b.IsEmpty());
    b.Extend(V{-1, -1, -1});
    b.Extend(V{1, 1, 1});
    // A 45 degree turn puts the corners of the square on the axes, sqrt(2) from the centre, and
    // the shift then adds 10 to x only.
    auto r = b.Transform(M::RotationZ(std::numbers::pi_v<float> / 4) * M::Translation({10, 0, 0}));
    EXPECT_NEAR(r.max.x, 10 + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(r.min.y, -std::sqrt(2.0f), 1e-4f);
    EXPECT_TRUE(AABBox3<float>{}.Transform(M::Identity()).IsEmpty());
}

TEST(MathUtil, RotateVectorYAndCosineEase)
{
    float v[3] = {0.1f, 0.2f, 0.3f};
    qelmath::RotateVectorY(v, 0.0f);
    EXPECT_EQ(v[0], 0.1f);
    EXPECT_EQ(v[2], 0.3f);

    V w{1, 0, 0};
    qelmath::RotateVectorY(w, 1.5707964f);
    ExpectNear(w, {0, 0, 1});

    EXPECT_FLOAT_EQ(qelmath::CosineEase(0), 0);
    EXPECT_FLOAT_EQ(qelmath::CosineEase(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(qelmath::CosineEase(1), 1);
}

TEST(Rect2, ContainsIncludesTheBounds)
{
    auto r = qelmath::Rect2<float>::FromCorners(0, 0, 10, 5);
    EXPECT_EQ(r.w, 10);
    EXPECT_TRUE(r.Contains(10, 5));
    EXPECT_FALSE(r.Contains(10.01f, 5));
}
