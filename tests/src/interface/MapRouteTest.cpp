// The map's route search over small graphs of locations: the exit of the current scene toward the
// nearest visited location with work, the way's length and its target.
#include "engine/xml/TiXmlDocument.h"
#include "src/interface/Map.h"
#include "src/playerdata/UserProfile.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/src/interface/MapTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using merrow::test::CLogCapture;
using merrow::test::CMapEpisod;
using merrow::test::CMapScene;

// Each test builds a small map from XML text, puts the visited names into the global
// mCurrentProfile and fills a CMapEpisod with scenes, their work and a current scene.
// FindRouteToActions then reads all three and returns the portal to leave by, while the length and
// the target index stay in the map for the getters. The profile outlives a test, so it is reset on
// both sides of it.
class MapRouteTest : public ::testing::Test
{
protected:
    MapRouteTest() { mCurrentProfile = CUserProfile{}; }
    ~MapRouteTest() override { mCurrentProfile = CUserProfile{}; }

    // A map without an engine core from the Level elements given.
    void Build(const std::string& levels)
    {
        TiXmlDocument doc;
        ASSERT_TRUE(doc.Parse("<Form Name=\"Map\">" + levels + "</Form>"));
        // The root element goes straight to LoadProperty, without a file, which is why the map can
        // do with a null core here.
        ASSERT_GE(map.LoadProperty(doc.RootElement(), 9, nullptr), 0);
    }
    // Gives -1 for a name that is not on the map, the same value GetRouteTargetIndex uses for no
    // target, so the two can be compared directly.
    int Index(const wchar_t* name) const
    {
        for (int i = 0; i < map.GetLocationCount(); ++i)
            if (map.GetLocation(i).name == name)
                return i;
        return -1;
    }

    CMap map{nullptr, nullptr};
    CMapEpisod episode;
};

// One search: the Level elements, the profile's visited names, the scenes that get work, the start
// scene and the three results expected.
struct SRouteCase
{
    const char* what;
    const char* levels;
    std::vector<const wchar_t*> visited;
    std::vector<const wchar_t*> work;
    const wchar_t* start;
    // The exit of the start scene, not of the target; empty when there is no route.
    const wchar_t* portal;
    // Hops after the first exit: S to A is 0, S to A to B is 1, and S to A to B to C is 2.
    int steps;
    const wchar_t* target; // null: none
};

TEST_F(MapRouteTest, FindsTheFirstExitTowardTheNearestVisitedLocationWithWork)
{
    // In "the nearer of two" A is listed first, but C costs 0 and B costs 1, so S_C wins. U has
    // work and is reachable from both S and A, yet the search must go round it to B. Work in H
    // counts for its parent A. In the ring, the last way to C has no Portal and still serves, as
    // only the portal at the start is returned. The ring without work must end even though A is
    // its own neighbour.
    const SRouteCase cases[] = {
        {"a neighbour with work",
         R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/></Level><Level Name="A"/>)",
         {L"S", L"A"},
         {L"A"},
         L"S",
         L"S_A",
         0,
         L"A"},
        {"work two hops away",
         R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/></Level>
            <Level Name="A"><Sosed Name="S" Portal="A_S"/><Sosed Name="B" Portal="A_B"/></Level><Level Name="B"/>)",
         {L"S", L"A", L"B"},
         {L"B"},
         L"S",
         L"S_A",
         1,
         L"B"},
        {"the nearer of two",
         R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/><Sosed Name="C" Portal="S_C"/></Level>
            <Level Name="A"><Sosed Name="B" Portal="A_B"/></Level><Level Name="B"/><Level Name="C"/>)",
         {L"S", L"A", L"B", L"C"},
         {L"B", L"C"},
         L"S",
         L"S_C",
         0,
         L"C"},
        {"an unvisited neighbour with work is never entered",
         R"(<Level Name="S"><Sosed Name="U" Portal="S_U"/><Sosed Name="A" Portal="S_A"/></Level><Level Name="U"/>
            <Level Name="A"><Sosed Name="U" Portal="A_U"/><Sosed Name="B" Portal="A_B"/></Level><Level Name="B"/>)",
         {L"S", L"A", L"B"},
         {L"U", L"B"},
         L"S",
         L"S_A",
         1,
         L"B"},
        {"only an unvisited one has work",
         R"(<Level Name="S"><Sosed Name="U" Portal="S_U"/></Level><Level Name="U"/>)",
         {L"S"},
         {L"U"},
         L"S",
         L"",
         0,
         nullptr},
        {"a neighbour missing from the map",
         R"(<Level Name="S"><Sosed Name="Ghost" Portal="S_G"/></Level>)",
         {L"S", L"Ghost"},
         {L"Ghost"},
         L"S",
         L"",
         0,
         nullptr},
        {"work in a scene under a neighbour",
         R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/></Level><Level Name="A"/>
            <Level Name="H"><InMap Value="0"/><ParentBack Name="A"/></Level>)",
         {L"S", L"A", L"H"},
         {L"H"},
         L"S",
         L"S_A",
         0,
         L"A"},
        {"a ring of locations",
         R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/></Level>
            <Level Name="A"><Sosed Name="B" Portal="A_B"/><Sosed Name="S" Portal="A_S"/></Level>
            <Level Name="B"><Sosed Name="A" Portal="B_A"/><Sosed Name="S" Portal="B_S"/><Sosed Name="C"/></Level>
            <Level Name="C"/>)",
         {L"S", L"A", L"B", L"C"},
         {L"C"},
         L"S",
         L"S_A",
         2,
         L"C"},
        {"a ring without work",
         R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/></Level>
            <Level Name="A"><Sosed Name="S" Portal="A_S"/><Sosed Name="A" Portal="A_A"/></Level>)",
         {L"S", L"A"},
         {},
         L"S",
         L"",
         0,
         nullptr},
        {"the current scene is not on the map",
         R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/></Level><Level Name="A"/>)",
         {L"S", L"A"},
         {L"A"},
         L"Elsewhere",
         L"",
         0,
         nullptr},
    };
    for (const SRouteCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases share one map, so it is emptied before the next set of levels is read.
        map.Release(0);
        Build(c.levels);
        mCurrentProfile.MapLocations.assign(c.visited.begin(), c.visited.end());
        CMapEpisod ep;
        for (const wchar_t* name : c.work)
            ep.Add(name, 1);
        // The start scene carries no work of its own, so a target has to come from the names in
        // work.
        ep.SetCurrent(&ep.Add(c.start, 0));
        // The search runs first because both getters report what it left behind.
        EXPECT_EQ(map.FindRouteToActions(&ep), c.portal);
        EXPECT_EQ(map.GetRouteLength(), c.steps);
        EXPECT_EQ(map.GetRouteTargetIndex(), c.target ? Index(c.target) : -1);
    }
}

TEST_F(MapRouteTest, ASearchWithoutAStartForgetsThePreviousRoute)
{
    Build(R"(<Level Name="S"><Sosed Name="A" Portal="S_A"/></Level>
             <Level Name="A"><Sosed Name="B" Portal="A_B"/></Level><Level Name="B"/>)");
    mCurrentProfile.MapLocations = {L"S", L"A", L"B"};
    episode.Add(L"B", 1);
    CMapScene& start = episode.Add(L"S", 0, true);
    // A real route of length 1 has to exist first, otherwise the zeros checked below would prove
    // nothing.
    ASSERT_EQ(map.FindRouteToActions(&episode), L"S_A");
    ASSERT_EQ(map.GetRouteLength(), 1);
    // The scene hint would otherwise open the map on the old target.
    start.SetName(L"Elsewhere.xml");
    // The episode still has work in B, but no Level matches the renamed current scene. The search
    // has to clear the old length and target even when it gives up this early.
    EXPECT_EQ(map.FindRouteToActions(&episode), L"");
    EXPECT_EQ(map.GetRouteLength(), 0);
    EXPECT_EQ(map.GetRouteTargetIndex(), -1);
    EXPECT_EQ(map.FindRouteToActions(nullptr), L"") << "no episode, no start";
}

TEST_F(MapRouteTest, TheListsHoldEachLocationOnceAndGiveTheCheapestFirst)
{
    // Without neighbours or a search the four costs are equal, and the indices 0 to 3 follow the
    // order of the elements.
    Build(R"(<Level Name="A"/><Level Name="B" /><Level Name="C"/><Level Name="D"/>)");
    for (int index : {0, 1, 1, 2, 3})
        map.AddOpenLocation(index);
    // Equal costs: the earliest entry, and the last one takes its place.
    std::vector<int> order;
    // A negative index means the open list is empty.
    for (int index = map.PopCheapestLocation(); index >= 0; index = map.PopCheapestLocation())
        order.push_back(index);
    // The second 1 was not added, so the list is 0 1 2 3. Taking 0 moves 3 to the front, giving 3
    // 1 2; taking 3 gives 2 1, then 2 and 1 follow.
    EXPECT_EQ(order, (std::vector<int>{0, 3, 2, 1}));
    // Taking a location off the open list does not close it; that is a separate call.
    EXPECT_FALSE(map.IsClosedLocation(0));
    map.AddClosedLocation(0);
    map.AddClosedLocation(0);
    EXPECT_TRUE(map.IsClosedLocation(0));
    mCurrentProfile.MapLocations = {L"B"};
    // A null episode is accepted: the visited flags need only the profile.
    map.ComputeLocationFlags(nullptr);
    EXPECT_EQ(map.IsLocationVisited(L"B"), 1);
    EXPECT_EQ(map.IsLocationVisited(L"A"), 0);
    EXPECT_EQ(map.IsLocationVisited(L"Nowhere"), 0);
}

TEST_F(MapRouteTest, TakesAtMostAHundredLocationsAndNoNamelessOne)
{
    // The nameless element comes first, so L0 at index 0 shows that it takes up no place.
    std::string levels = R"(<Level AtionBackOpen="x"/>)";
    for (int i = 0; i < 105; ++i)
        levels += "<Level Name=\"L" + std::to_string(i) + "\"/>";
    CLogCapture log;
    Build(levels);
    // L0 to L99 fill the map, and L100 to L104 are dropped with a message.
    EXPECT_EQ(map.GetLocationCount(), CMap::kMaxLocations);
    EXPECT_EQ(map.GetLocation(0).name, L"L0");
    EXPECT_EQ(map.GetLocation(0).levelPath, L"Data\\Level\\L0.xml");
    EXPECT_NE(log.Text().find("without a name"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("more than 100"), std::string::npos) << log.Text();
}
} // namespace
