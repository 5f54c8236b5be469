// Slot maps: cyclic turns with their glide, the integer arrangement, refused turns and the solved
// test.
#include "src/puzzles/kit/SlotMap.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using Point = CSlotMap::Point;

// Four slots on a square; the pieces start one turn of (0 1 2) away from home.
CSlotMap Square()
{
    CSlotMap map;
    map.Setup({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
    EXPECT_TRUE(map.SetArrangement({2, 0, 1, 3}));
    return map;
}
} // namespace

TEST(SlotMap, TurnGlidesThenMovesTheArrangement)
{
    CSlotMap map = Square();
    EXPECT_FALSE(map.IsSolved());
    // Slot 0's piece (2) goes to slot 1, slot 1's (0) to slot 2, slot 2's (1) to slot 0.
    ASSERT_TRUE(map.Turn({0, 1, 2}, 1.0f, CTween::EEase::Linear));
    EXPECT_FALSE(map.Update(0.25f));
    // Half way the arrangement is still the old one; the pieces are on their way.
    EXPECT_FALSE(map.Update(0.25f));
    EXPECT_EQ(map.PieceIn(0), 2);
    const Point half = map.Position(2);
    EXPECT_FLOAT_EQ(half.x, 50.0f);
    EXPECT_FLOAT_EQ(half.z, 0.0f);
    EXPECT_FLOAT_EQ(map.Position(1).x, 50.0f);
    EXPECT_FLOAT_EQ(map.Position(1).z, 50.0f);
    // The piece outside the cycle stands still.
    EXPECT_EQ(map.Position(3), (Point{0, 0, 100}));
    int ends = 0;
    for (int i = 0; i < 20; ++i)
        ends += map.Update(0.07f) ? 1 : 0;
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(map.Arrangement(), (std::vector<int>{1, 2, 0, 3}));
    // At rest a piece stands exactly on its slot's kept position.
    EXPECT_EQ(map.Position(0), (Point{100, 0, 100}));
    EXPECT_TRUE(map.LandedHome().empty());
}

TEST(SlotMap, RefusedTurnsChangeNothing)
{
    CSlotMap map = Square();
    const struct
    {
        const char* name;
        std::vector<int> cycle;
    } refused[] = {{"one slot", {1}},
                   {"empty", {}},
                   {"out of range", {0, 4}},
                   {"negative", {-1, 0}},
                   {"a slot twice", {0, 1, 0}}};
    for (const auto& c : refused)
    {
        EXPECT_FALSE(map.Turn(c.cycle, 1.0f)) << c.name;
        EXPECT_FALSE(map.TurnNow(c.cycle)) << c.name;
        EXPECT_FALSE(map.IsTurning()) << c.name;
    }
    EXPECT_FALSE(map.SetArrangement({0, 0, 1, 2}));
    EXPECT_FALSE(map.SetArrangement({0, 1, 2}));
    // A turn during a turn, or a new arrangement, is refused; the first turn goes on.
    ASSERT_TRUE(map.Turn({0, 1, 2}, 1.0f));
    EXPECT_FALSE(map.Turn({2, 3}, 1.0f));
    EXPECT_FALSE(map.TurnNow({2, 3}));
    EXPECT_FALSE(map.SetArrangement({0, 1, 2, 3}));
    EXPECT_EQ(map.TurningCycle(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(map.PieceIn(4), -1);
    EXPECT_EQ(map.SlotOf(7), -1);
    EXPECT_EQ(map.Position(-1), Point{});
}

TEST(SlotMap, TurnsHomeFinishAndRestore)
{
    CSlotMap map = Square();
    // The opposite turn brings the three pieces home; all are reported landed and the map is solved.
    ASSERT_TRUE(map.Turn({2, 1, 0}, 0.5f));
    map.Update(0.6f);
    EXPECT_TRUE(map.IsSolved());
    EXPECT_EQ(map.LandedHome(), (std::vector<int>{2, 1, 0}));
    // Three turns of a three-cycle restore it, the middle one ended at once by Finish (a skip).
    ASSERT_TRUE(map.TurnNow({0, 1, 3}));
    ASSERT_TRUE(map.Turn({0, 1, 3}, 1.0f));
    map.Update(0.3f);
    map.Finish();
    EXPECT_FALSE(map.IsTurning());
    EXPECT_FALSE(map.Update(1.0f));
    EXPECT_FALSE(map.IsSolved());
    ASSERT_TRUE(map.TurnNow({0, 1, 3}));
    EXPECT_TRUE(map.IsSolved());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(map.Position(k), map.SlotPosition(k)) << k;
}
