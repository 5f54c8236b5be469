// The point path interpolator: timing along the segments, the overshoot and carry of a long step,
// the end of the path, and paths that have no segment.

#include "src/objects/MultiPointsInterpolator.h"

#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
using V = qelmath::Vec3<float>;

void ExpectAt(const MultiPointsInterpolator& m, V p)
{
    EXPECT_NEAR(m.GetPosition().x, p.x, 1e-4f);
    EXPECT_NEAR(m.GetPosition().y, p.y, 1e-4f);
    EXPECT_NEAR(m.GetPosition().z, p.z, 1e-4f);
}

struct Interpolator : SObjectFixture
{
    MultiPointsInterpolator Path(std::vector<V> points)
    {
        MultiPointsInterpolator m;
        m.SetPoints(std::move(points));
        return m;
    }
};

TEST_F(Interpolator, RunsSegmentBySegmentToTheLastPoint)
{
    MultiPointsInterpolator m = Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 20}});
    m.Update(1.0f);
    EXPECT_EQ(m.GetState(), MultiPointsInterpolator::AT_START) << "nothing moves before PlayForward";
    m.PlayForward();
    for (int i = 0; i < 4; ++i)
        m.Update(0.25f);
    ExpectAt(m, {10, 0, 0});
    EXPECT_EQ(m.GetSegment(), 1);
    EXPECT_FLOAT_EQ(m.GetFraction(), 0.0f);
    for (int i = 0; i < 4; ++i)
        m.Update(0.25f);
    EXPECT_EQ(m.GetState(), MultiPointsInterpolator::AT_END);
    ExpectAt(m, {10, 0, 20});
    m.Update(1.0f);
    ExpectAt(m, {10, 0, 20});

    EXPECT_EQ(m.Rewind(), 3);
    EXPECT_EQ(m.GetState(), MultiPointsInterpolator::AT_START);
    ExpectAt(m, {0, 0, 0});
}

TEST_F(Interpolator, ALongStepOvershootsOnceAndCarriesItsRest)
{
    struct Case
    {
        float speed, step;
        V position;
        int segment, state;
        float fraction;
    } cases[] = {
        // Fraction 1.5 in the first of three segments: half a segment past its end, one segment on.
        {1.0f, 1.5f, {15, 0, 0}, 1, MultiPointsInterpolator::FORWARD, 0.5f},
        // Worth three segments: still one segment on, the rest carried.
        {3.0f, 1.0f, {30, 0, 0}, 1, MultiPointsInterpolator::FORWARD, 2.0f},
    };
    for (const Case& c : cases)
    {
        MultiPointsInterpolator m = Path({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
        m.SetSpeed(c.speed);
        m.PlayForward();
        m.Update(c.step);
        ExpectAt(m, c.position);
        EXPECT_EQ(m.GetSegment(), c.segment);
        EXPECT_EQ(m.GetState(), c.state);
        EXPECT_FLOAT_EQ(m.GetFraction(), c.fraction);
    }
    // In the last segment the same overshoot ends the path on the last point.
    MultiPointsInterpolator m = Path({{0, 0, 0}, {10, 0, 0}});
    m.PlayForward();
    m.Update(1.5f);
    EXPECT_EQ(m.GetState(), MultiPointsInterpolator::AT_END);
    ExpectAt(m, {10, 0, 0});
}

TEST_F(Interpolator, PathsWithoutASegmentEndAtOnce)
{
    MultiPointsInterpolator single = Path({{5, 0, 7}});
    single.PlayForward();
    EXPECT_EQ(single.GetState(), MultiPointsInterpolator::AT_END);
    single.Update(0.5f);
    ExpectAt(single, {5, 0, 7});

    MultiPointsInterpolator empty;
    empty.PlayForward();
    empty.Update(1.0f);
    EXPECT_EQ(empty.GetSegment(), -1);
    ExpectAt(empty, {0, 0, 0});
}

TEST_F(Interpolator, LoadsThePointsOfAPointModelAndKeepsThePathOnAMissingName)
{
    Write("room.QELP",
          CModelWriter().Points("P_path", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 100, 0, 50).Text());
    MultiPointsInterpolator m;
    ASSERT_TRUE(m.LoadPoints(L"room.QELP", L"P_path", core));
    ASSERT_EQ(m.GetPoints().size(), 3u);
    ExpectAt(m, {100, 0, 50});

    EXPECT_FALSE(m.LoadPoints(L"room.QELP", L"P_none", core));
    EXPECT_NE(scene.log.Text().find("Loading P_none from room.QELP"), std::string::npos);
    EXPECT_EQ(m.GetPoints().size(), 3u);
}
} // namespace
