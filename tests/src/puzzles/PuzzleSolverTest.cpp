// The breadth-first solver of the puzzle tests: shortest answers, a start that is solved already, no
// answer where none exists or past the state limit, and a shuffled slot map solved and replayed
// through the kit.
#include "tests/src/puzzles/PuzzleSolver.h"

#include "src/puzzles/kit/SlotMap.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{
using merrow::test::SolveBreadthFirst;
using State = std::vector<int>;

// Moves of a ring of slots: turn a cycle of the table.
std::vector<std::pair<int, State>> CycleMoves(const State& s, const std::vector<std::vector<int>>& cycles)
{
    std::vector<std::pair<int, State>> out;
    for (int m = 0; m < static_cast<int>(cycles.size()); ++m)
    {
        const std::vector<int>& c = cycles[static_cast<std::size_t>(m)];
        State next = s;
        for (std::size_t i = 0; i < c.size(); ++i)
            next[static_cast<std::size_t>(c[(i + 1) % c.size()])] = s[static_cast<std::size_t>(c[i])];
        out.emplace_back(m, std::move(next));
    }
    return out;
}

bool Solved(const State& s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] != static_cast<int>(i))
            return false;
    }
    return true;
}
} // namespace

TEST(PuzzleSolver, ShortestAnswersAndNone)
{
    // Counting up by 1 or 3 from 0 to 7: three moves (3, 3, 1 in some order).
    auto count = [](int n) { return std::vector<std::pair<int, int>>{{1, n + 1}, {3, n + 3}}; };
    const auto seven = SolveBreadthFirst(
        0, [](int n) { return n == 7; }, count);
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->size(), 3u);
    int sum = 0;
    for (int m : *seven)
        sum += m;
    EXPECT_EQ(sum, 7);
    // Solved already: no move.
    const auto none = SolveBreadthFirst(
        7, [](int n) { return n == 7; }, count);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    // Only even numbers reachable: no answer once the space is exhausted.
    auto even = [](int n) {
        return n < 20 ? std::vector<std::pair<int, int>>{{2, n + 2}} : std::vector<std::pair<int, int>>{};
    };
    EXPECT_FALSE(SolveBreadthFirst(
                     0, [](int n) { return n == 7; }, even)
                     .has_value());
    // Endless spaces stop at the state limit.
    EXPECT_FALSE(SolveBreadthFirst(
                     0, [](int n) { return n < 0; }, count, 1000)
                     .has_value());
}

TEST(PuzzleSolver, SolvesAShuffledSlotMapReplayedThroughTheKit)
{
    // Five slots turned by two overlapping cycles.
    const std::vector<std::vector<int>> cycles = {{0, 1, 2}, {2, 3, 4}};
    CSlotMap map;
    map.Setup({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    for (int m : {0, 1, 1, 0, 1})
        ASSERT_TRUE(map.TurnNow(cycles[static_cast<std::size_t>(m)]));
    ASSERT_FALSE(map.IsSolved());
    const auto moves =
        SolveBreadthFirst(map.Arrangement(), Solved, [&](const State& s) { return CycleMoves(s, cycles); });
    ASSERT_TRUE(moves.has_value());
    EXPECT_LE(moves->size(), 5u);
    for (int m : *moves)
    {
        ASSERT_TRUE(map.Turn(cycles[static_cast<std::size_t>(m)], 0.5f));
        for (int i = 0; i < 40 && map.IsTurning(); ++i)
            map.Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(map.IsSolved());
}
