// Slides into the free place on a place graph: who may move, the glide and the arrival, refusals
// (a non-neighbour, a free place, a slide during a slide) and the solved test.
#include "src/puzzles/kit/SlideGraph.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using Point = CSlideGraph::Point;
constexpr int F = CSlideGraph::kFree;

// A row of three places 0 - 1 - 2 and place 3 below place 1 (a T); place 1 tries 3 before 0.
CSlideGraph Tee()
{
    CSlideGraph g;
    g.Setup({{1}, {3, 0, 2, 9}, {1}, {1}}, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {50, 0, -50}});
    return g;
}
} // namespace

TEST(SlideGraph, OnlyANeighbourOfTheFreePlaceSlides)
{
    CSlideGraph g = Tee();
    // Figures 0 and 1 on places 1 and 2, free places 0 and 3.
    ASSERT_TRUE(g.SetArrangement({F, 1, 0, F}, {2, 1}));
    const struct
    {
        const char* name;
        int place;
    } refused[] = {{"a free place", 0}, {"no free neighbour", 2}, {"out of range", 4}, {"negative", -1}};
    for (const auto& r : refused)
        EXPECT_EQ(g.Slide(r.place, 0.3f), -1) << r.name;
    EXPECT_FALSE(g.IsMoving());
    // Place 1 has two free neighbours: the first in its link order (3) is taken.
    EXPECT_EQ(g.FreeNeighbour(1), 3);
    EXPECT_EQ(g.Slide(1, 0.3f), 1);
    // A slide during a slide is refused, even where a place is free.
    EXPECT_EQ(g.Slide(2, 0.3f), -1);
    EXPECT_EQ(g.Update(0.15f), -1);
    EXPECT_FLOAT_EQ(g.Position(1).z, -25.0f);
    EXPECT_EQ(g.FigureAt(1), 1);
    int arrivals = 0;
    for (int i = 0; i < 10; ++i)
        arrivals += g.Update(0.05f) == 1 ? 1 : 0;
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(g.Arrangement(), (std::vector<int>{F, F, 0, 1}));
    EXPECT_EQ(g.Position(1), (Point{50, 0, -50}));
    // Now figure 0 may follow into place 1, and on to 0.
    EXPECT_EQ(g.SlideNow(2), 0);
    EXPECT_EQ(g.SlideNow(1), 0);
    EXPECT_EQ(g.PlaceOf(0), 0);
}

TEST(SlideGraph, HomesArrangementsAndFinish)
{
    CSlideGraph g = Tee();
    const struct
    {
        const char* name;
        std::vector<int> figures;
        std::vector<int> homes;
    } bad[] = {{"a figure twice", {0, 0, F, F}, {}},   {"a gap in the numbers", {0, 2, F, F}, {}},
               {"too few places", {0, F, F}, {}},      {"homes of another count", {0, 1, F, F}, {0}},
               {"a home twice", {0, 1, F, F}, {3, 3}}, {"a home out of range", {0, 1, F, F}, {0, 4}}};
    for (const auto& b : bad)
        EXPECT_FALSE(g.SetArrangement(b.figures, b.homes)) << b.name;
    // Figure 0 one slide from home (place 3); figure 1 home on place 2.
    ASSERT_TRUE(g.SetArrangement({F, 0, 1, F}, {3, 2}));
    EXPECT_FALSE(g.IsSolved());
    EXPECT_TRUE(g.IsHome(1));
    ASSERT_EQ(g.Slide(1, 1.0f), 0);
    EXPECT_FALSE(g.SetArrangement({F, 0, 1, F}));
    // A skip ends the slide at once.
    EXPECT_EQ(g.Finish(), 0);
    EXPECT_EQ(g.Finish(), -1);
    EXPECT_TRUE(g.IsSolved());
    EXPECT_EQ(g.Update(1.0f), -1);
}
