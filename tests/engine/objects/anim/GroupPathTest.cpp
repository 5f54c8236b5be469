/*
 * Moves plain geometry objects along keyed paths read from XML and compares positions, alpha and
 * running state with values worked out by hand. The fixture loads one path document for each test,
 * and a group takes its description from an element of it through Load. Objects are then bound to
 * paths by name with AddObject, Start takes their current places as the origin of relative paths,
 * and Update moves them on by a time step. That order matters: a group that failed to load binds
 * nothing and counts as ended once started.
 */
#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/GroupPathObject.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

using qelgame::CBaseGeometryObject;
using qelgame::CGroupPathObject;
using V = qelmath::Vec3<float>;

namespace
{
// The tolerance is absolute, in world units. Tests that add up many time steps pass a wider one.
void ExpectNear(const V& a, const V& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The scene's path file of the fixtures, read as the scenes read it.
class GroupPath : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a loaded
    // document.
    void SetUp() override { ASSERT_TRUE(doc.LoadFile(L"DATA\\Level\\back_1_PATH.xml")); }

    TiXmlElement* Group(const char* name)
    {
        // The document must have this element. The walk passes the last match back in to get the
        // next one, starting from null, and the element returned belongs to doc. An unknown name
        // gives null, which Load refuses.
        TiXmlElement* pathes = doc.RootElement()->FirstChildElementUpper("Pathes");
        for (TiXmlElement* g = pathes->IterateChildrenElementUpper("GroupPath", nullptr); g;
             g = pathes->IterateChildrenElementUpper("GroupPath", g))
            if (g->AttributeUtf8("Name") == qelcore::Utf8ToWide(name))
                return g;
        return nullptr;
    }

    // Declared first, so it already captures messages while the members after it are built and is
    // destroyed after them.
    merrow::test::CLogCapture log;
    qelfile::CFileSystem fs{std::string(MERROW_FIXTURES) + "/anim"};
    TiXmlDocument doc;
    // No core is needed: these tests use only the objects' placement and alpha.
    CBaseGeometryObject a{nullptr};
    CBaseGeometryObject b{nullptr};
};
} // namespace

TEST_F(GroupPath, LinearPathsMoveFromTheStartAndSetKeyedAlpha)
{
    CGroupPathObject g;
    ASSERT_TRUE(g.Load(Group("Line")));
    EXPECT_FALSE(g.IsInfinity());
    a.SetPosition3D({10, 0, 20});
    b.SetPosition3D({-10, 5, 0});
    b.SetAlpha(0.75f);
    g.AddObject(L"A", &a);
    g.AddObject(L"late", &b); // path names without regard to case
    g.Start();
    EXPECT_TRUE(g.IsRunning());
    ExpectNear(a.GetPosition3D(), {10, 0, 20});
    // Start applies the first key at once, before any Update: alpha drops to 0, while the position
    // stays because the first offset is zero.
    EXPECT_FLOAT_EQ(a.GetAlpha(), 0.0f);

    // dt is the step, not the time reached: the rows stand at 0.5, 1.5, 2.1 and 3.1 seconds. At
    // 1.5 s the path is halfway between the offsets (100, 0, 0) and (100, 10, 100), which from
    // (10, 0, 20) gives (110, 5, 70).
    struct
    {
        float dt;
        V a;
        float alpha;
        V b;
        bool running;
    } steps[] = {
        {0.5f, {60, 0, 20}, 0.5f, {-10, 5, -25}, true},
        {1.0f, {110, 5, 70}, 1.0f, {-10, 5, -50}, true},
        {0.6f, {110, 10, 120}, 1.0f, {-10, 5, -50}, true}, // A has ended, Late (Time 3) has not
        {1.0f, {110, 10, 120}, 1.0f, {-10, 5, -50}, false},
    };
    float t = 0.0f;
    for (const auto& s : steps)
    {
        g.Update(s.dt);
        t += s.dt;
        SCOPED_TRACE(t);
        ExpectNear(a.GetPosition3D(), s.a);
        EXPECT_NEAR(a.GetAlpha(), s.alpha, 1e-5f);
        ExpectNear(b.GetPosition3D(), s.b);
        EXPECT_EQ(g.IsRunning(), s.running);
    }
    EXPECT_FLOAT_EQ(b.GetAlpha(), 0.75f); // no alpha keys: untouched

    // Ended: updates move nothing; a new Start runs again from where the objects stand.
    a.SetPosition3D({0, 0, 0});
    g.Update(0.5f);
    ExpectNear(a.GetPosition3D(), {0, 0, 0});
    // Start takes the new place as the origin, so one second later the object is at 0 + 100 and
    // not at 10 + 100.
    g.Start();
    g.Update(1.0f);
    ExpectNear(a.GetPosition3D(), {100, 0, 0});
}

TEST_F(GroupPath, SmoothAbsolutePathPassesThroughItsKeysOnACurve)
{
    CGroupPathObject g;
    ASSERT_TRUE(g.Load(Group("Curve")));
    a.SetPosition3D({500, 0, 500}); // absolute: the start position plays no part
    g.AddObject(L"B", &a);
    g.Start();
    ExpectNear(a.GetPosition3D(), {0, 0, 0});
    // Catmull-Rom with the end keys doubled: off the straight line between keys, through each key.
    struct
    {
        float t;
        V p;
    } expected[] = {{0.5f, {50, 0, -6.25f}},
                    {1.0f, {100, 0, 0}},
                    {2.0f, {100, 0, 100}},
                    {2.5f, {50, 0, 106.25f}},
                    {3.0f, {0, 0, 100}}};
    float t = 0.0f;
    for (const auto& e : expected)
    {
        // The table holds absolute times but Update takes a step, so the time already passed is
        // subtracted.
        g.Update(e.t - t);
        t = e.t;
        SCOPED_TRACE(t);
        ExpectNear(a.GetPosition3D(), e.p);
    }
    EXPECT_FALSE(g.IsRunning());
}

TEST_F(GroupPath, InfinityNeverEndsAndGoToEndPlacesAtTheLastKey)
{
    CGroupPathObject loop;
    ASSERT_TRUE(loop.Load(Group("Loop")));
    EXPECT_TRUE(loop.IsInfinity());
    a.SetPosition3D({0, 0, 10});
    loop.AddObject(L"A", &a);
    loop.Start();
    for (int i = 0; i < 10; ++i)
    {
        loop.Update(0.35f);
        EXPECT_TRUE(loop.IsRunning());
    }
    // Only the time within the loop counts: 3.5 s leaves 0.5 s, and at 50 units per second that is
    // 25.
    ExpectNear(a.GetPosition3D(), {25, 0, 10}); // 3.5 s on a 1 s loop
    loop.Update(1000.25f);
    // The total of 1003.75 s leaves 0.75 s, so 37.5. The wider tolerance allows for float time
    // being coarser at such values.
    ExpectNear(a.GetPosition3D(), {37.5f, 0, 10}, 0.05f);
    loop.GoToEnd();
    EXPECT_FALSE(loop.IsRunning());
    ExpectNear(a.GetPosition3D(), {50, 0, 10});

    CGroupPathObject line;
    ASSERT_TRUE(line.Load(Group("Line")));
    b.SetPosition3D({1, 2, 3});
    line.AddObject(L"A", &b);
    line.Start();
    line.Update(0.2f);
    line.GoToEnd();
    EXPECT_FALSE(line.IsRunning());
    // The end is the last offset added to the place at Start, (1, 2, 3) + (100, 10, 100). The 0.2
    // s already travelled is not counted twice.
    ExpectNear(b.GetPosition3D(), {101, 12, 103});
    EXPECT_FLOAT_EQ(b.GetAlpha(), 1.0f);
    line.Update(1.0f);
    ExpectNear(b.GetPosition3D(), {101, 12, 103});

    // Stop halts where the objects are.
    b.SetPosition3D({1, 2, 3});
    line.Start();
    line.Update(0.5f);
    line.Stop();
    line.Update(1.0f);
    EXPECT_FALSE(line.IsRunning());
    ExpectNear(b.GetPosition3D(), {51, 2, 3});
}

TEST_F(GroupPath, CopiesTakeTheDescriptionOnly)
{
    CGroupPathObject g;
    ASSERT_TRUE(g.Load(Group("Line")));
    a.SetPosition3D({0, 0, 0});
    g.AddObject(L"A", &a);
    CGroupPathObject copy(g);
    EXPECT_EQ(copy.GetName(), L"Line");
    copy.Start();
    copy.Update(1.0f);
    // The copy has the paths but no bound objects, so it runs through its time without moving the
    // original's object.
    ExpectNear(a.GetPosition3D(), {0, 0, 0});
    EXPECT_TRUE(copy.IsRunning());

    copy.AddObject(L"A", &b);
    g.Start();
    g.Update(1.0f);
    ExpectNear(a.GetPosition3D(), {100, 0, 0});
    // b is bound to the copy only, so running the original leaves it at its initial place.
    ExpectNear(b.GetPosition3D(), {0, 0, 0});

    CGroupPathObject assigned;
    assigned = g;
    assigned.Start();
    EXPECT_TRUE(assigned.IsRunning());
    assigned.ClearObjects();
    // If the object were still bound, the next run would start at 100 and take it to 200.
    g.ClearObjects();
    g.Start();
    g.Update(1.0f);
    ExpectNear(a.GetPosition3D(), {100, 0, 0});
}

TEST_F(GroupPath, BadGroupsAreLoggedAndRunAsEnded)
{
    for (const char* name : {"Empty", "NoKeys"})
    {
        SCOPED_TRACE(name);
        CGroupPathObject g;
        EXPECT_FALSE(g.Load(Group(name)));
        g.AddObject(L"A", &a);
        g.Start();
        EXPECT_FALSE(g.IsRunning());
        g.Update(1.0f);
        g.GoToEnd();
    }
    EXPECT_EQ(log.Count("has no path with keys"), 2u);
    EXPECT_EQ(log.Count("has no keys"), 1u);
    // Binding to the failed groups above may have logged this message already, so the later check
    // counts from here.
    const std::size_t unbound = log.Count("nothing bound");

    CGroupPathObject none;
    EXPECT_FALSE(none.Load(nullptr));
    none.Start();
    EXPECT_FALSE(none.IsRunning());

    // Keys out of order are sorted; a single key makes a path that ends at once; a zero-length
    // segment jumps; an unknown path name or a null object binds nothing.
    TiXmlDocument inline_;
    // Sorting must keep equal times in file order: X runs 0, 10, 20 at times 0, 1, 1. Halfway
    // gives 5, and at one second the zero-length segment jumps to 20.
    ASSERT_TRUE(inline_.Parse(R"(<GroupPath Name="Odd">
        <Path Name="Sorted"><Key T="1" X="10"/><Key T="0" X="0"/><Key T="1" X="20"/></Path>
        <Path Name="Single" Time="-5"><Key T="0" X="7" Y="7" Z="7"/></Path>
      </GroupPath>)"));
    CGroupPathObject odd;
    ASSERT_TRUE(odd.Load(inline_.RootElement()));
    EXPECT_EQ(log.Count("not in time order"), 1u);
    a.SetPosition3D({0, 0, 0});
    b.SetPosition3D({0, 0, 0});
    odd.AddObject(L"Sorted", &a);
    odd.AddObject(L"Single", &b);
    odd.AddObject(L"Nowhere", &b);
    odd.AddObject(L"Single", nullptr);
    // One line for the unknown name and one for the null object.
    EXPECT_EQ(log.Count("nothing bound"), unbound + 2);
    odd.Start();
    ExpectNear(b.GetPosition3D(), {7, 7, 7});
    odd.Update(0.5f);
    ExpectNear(a.GetPosition3D(), {5, 0, 0});
    odd.Update(0.5f);
    ExpectNear(a.GetPosition3D(), {20, 0, 0});
    // The group ends with its longest path, at one second; the negative Time of the other does not
    // extend or block it.
    EXPECT_FALSE(odd.IsRunning());

    // After Release there are no paths left to run, so Start counts as ended at once.
    odd.Release();
    odd.Start();
    EXPECT_FALSE(odd.IsRunning());
}
