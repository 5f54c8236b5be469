// Path tracing on a graph: the start, steps to joined nodes only, each edge (or node) once, undo by
// stepping back, the open next steps, and completion.
#include "src/puzzles/kit/PathTrace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using EStep = CPathTrace::EStep;
using EGoal = CPathTrace::EGoal;

// A square 0-1-2-3 with the diagonal 0-2, and a broken edge (node 9 does not exist).
CPathTrace Square(EGoal goal, bool stepBackUndoes)
{
    CPathTrace p;
    p.Setup(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {2, 9}, {1, 1}}, goal, stepBackUndoes);
    return p;
}

// The letters of the steps' answers: S started, + extended, u undone, x refused.
std::string Trace(CPathTrace& p, const std::vector<int>& nodes)
{
    std::string out;
    for (int n : nodes)
    {
        const EStep s = p.Step(n);
        out += s == EStep::Started ? "S" : s == EStep::Extended ? "+" : s == EStep::Undone ? "u" : "x";
    }
    return out;
}
} // namespace

TEST(PathTrace, StepsUndoAndCompletion)
{
    const struct
    {
        const char* name;
        EGoal goal;
        bool undo;
        std::vector<int> nodes;
        const char* answers;
        bool complete;
    } cases[] = {
        // Every edge once: an Euler path from an odd node (0 and 2 have three edges).
        {"edges: Euler path", EGoal::Edges, false, {0, 1, 2, 3, 0, 2}, "S+++++", true},
        {"edges: the same node, a non-neighbour, a used edge",
         EGoal::Edges,
         false,
         {1, 1, 3, 2, 1},
         "Sxx+x",
         false},
        {"edges: out of range, broken edges", EGoal::Edges, false, {-1, 4, 2, 9}, "xxSx", false},
        {"edges: stepping back undoes", EGoal::Edges, true, {0, 1, 0, 2, 1, 2, 3}, "S+u++u+", false},
        {"edges: no step once complete", EGoal::Edges, false, {2, 0, 1, 2, 3, 0, 1}, "S+++++x", true},
        // Every node once.
        {"nodes: a round", EGoal::Nodes, false, {1, 2, 3, 0}, "S+++", true},
        {"nodes: no second visit", EGoal::Nodes, false, {0, 1, 2, 0}, "S++x", false},
        {"nodes: stepping back undoes", EGoal::Nodes, true, {0, 1, 0, 3, 2, 1}, "S+u+++", true},
    };
    for (const auto& c : cases)
    {
        CPathTrace p = Square(c.goal, c.undo);
        EXPECT_EQ(Trace(p, c.nodes), c.answers) << c.name;
        EXPECT_EQ(p.IsComplete(), c.complete) << c.name;
    }
}

TEST(PathTrace, StartOpenStepsAndUndo)
{
    CPathTrace p = Square(EGoal::Edges, true);
    p.SetStart(2);
    EXPECT_TRUE(p.Open().empty());
    EXPECT_EQ(Trace(p, {0, 2}), "xS");
    EXPECT_EQ(p.Open(), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(Trace(p, {1, 0}), "++");
    EXPECT_TRUE(p.IsEdgeUsed(p.EdgeBetween(0, 1)));
    // From 0 the edge back to 1 is used: 3 and 2 remain.
    EXPECT_EQ(p.Open(), (std::vector<int>{3, 2}));
    EXPECT_EQ(p.EdgeBetween(1, 3), -1);
    // Undo takes the steps back, the start as well, freeing their edges.
    EXPECT_TRUE(p.Undo());
    EXPECT_FALSE(p.IsEdgeUsed(p.EdgeBetween(0, 1)));
    EXPECT_TRUE(p.Undo());
    EXPECT_TRUE(p.Undo());
    EXPECT_FALSE(p.Undo());
    EXPECT_FALSE(p.IsVisited(2));
    EXPECT_EQ(p.Last(), -1);
    // Reset clears the path; the fixed start stays.
    EXPECT_EQ(Trace(p, {2, 3}), "S+");
    p.Reset();
    EXPECT_TRUE(p.Path().empty());
    EXPECT_EQ(Trace(p, {3}), "x");
}
