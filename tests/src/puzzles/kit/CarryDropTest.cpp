// Carry and drop with a snap radius: a drop inside the radius snaps onto the exact home, outside it
// stays or flies back; pieces in place or flying cannot be taken; the drawing order; the skip.
#include "src/puzzles/kit/CarryDrop.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using EDrop = CCarryDrop::EDrop;
using EMiss = CCarryDrop::EMiss;
using Point = CCarryDrop::Point;

// Two pieces with homes a float sum would miss, scattered away from them.
CCarryDrop Scattered(EMiss miss)
{
    CCarryDrop c;
    c.Setup({{10.3f, 0, 12.3f}, {-200.7f, 0, 40.1f}}, 30.0f, miss, 0.25f);
    c.Place(0, {300, 0, 300});
    c.Place(1, {-300, 0, -300});
    return c;
}
} // namespace

TEST(CarryDrop, DropsInsideAndOutsideTheRadius)
{
    const struct
    {
        const char* name;
        EMiss miss;
        Point dropAt; // where piece 0 is carried to (its own point, the pointer grabbed it there)
        EDrop expected;
        Point restsAt;
    } cases[] = {
        {"just inside the radius snaps home",
         EMiss::Stay,
         {10.3f + 29.9f, 0, 12.3f},
         EDrop::Home,
         {10.3f, 0, 12.3f}},
        {"just outside stays", EMiss::Stay, {10.3f, 0, 12.3f + 30.5f}, EDrop::Missed, {10.3f, 0, 42.8f}},
        {"far stays where put", EMiss::Stay, {0, 0, -100}, EDrop::Missed, {0, 0, -100}},
        {"far flies back", EMiss::Return, {0, 0, -100}, EDrop::Missed, {300, 0, 300}},
    };
    for (const auto& c : cases)
    {
        CCarryDrop cd = Scattered(c.miss);
        // Picked 4 units off its corner: the piece keeps that offset from the pointer.
        ASSERT_TRUE(cd.Pick(0, {304, 0, 302})) << c.name;
        cd.Follow({c.dropAt.x + 4, 0, c.dropAt.z + 2});
        EXPECT_NEAR(cd.Position(0).x, c.dropAt.x, 1e-3f) << c.name;
        EXPECT_EQ(cd.Drop(), c.expected) << c.name;
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(cd.Update(1.0f / 60.0f).empty()) << c.name;
        if (c.expected == EDrop::Home)
        {
            EXPECT_EQ(cd.Position(0), c.restsAt) << c.name;
        }
        else
        {
            EXPECT_NEAR(cd.Position(0).x, c.restsAt.x, 1e-3f) << c.name;
            EXPECT_NEAR(cd.Position(0).z, c.restsAt.z, 1e-3f) << c.name;
        }
        EXPECT_EQ(cd.IsInPlace(0), c.expected == EDrop::Home) << c.name;
        EXPECT_EQ(cd.Carried(), -1) << c.name;
    }
}

TEST(CarryDrop, WhatCannotBeTakenAndTheDrawingOrder)
{
    CCarryDrop c = Scattered(EMiss::Return);
    EXPECT_EQ(c.Drop(), EDrop::None);
    EXPECT_FALSE(c.Pick(2, {}));
    EXPECT_FALSE(c.Pick(-1, {}));
    ASSERT_TRUE(c.Pick(1, {-300, 0, -300}));
    // One piece at a time.
    EXPECT_FALSE(c.Pick(0, {300, 0, 300}));
    // The piece taken last is drawn last.
    EXPECT_EQ(c.DrawOrder(), (std::vector<int>{0, 1}));
    c.Follow({0, 0, 0});
    EXPECT_EQ(c.Drop(), EDrop::Missed);
    // Flying back it cannot be taken.
    c.Update(0.1f);
    EXPECT_TRUE(c.IsFlying(1));
    EXPECT_FALSE(c.Pick(1, c.Position(1)));
    ASSERT_TRUE(c.Pick(0, {300, 0, 300}));
    c.Follow(c.Home(0));
    EXPECT_EQ(c.Drop(), EDrop::Home);
    EXPECT_EQ(c.DrawOrder(), (std::vector<int>{1, 0}));
    // In place it stays.
    EXPECT_FALSE(c.Pick(0, c.Home(0)));
    EXPECT_EQ(c.InPlaceCount(), 1);
}

TEST(CarryDrop, SendHomeFliesTheLoosePiecesHome)
{
    CCarryDrop c = Scattered(EMiss::Stay);
    ASSERT_TRUE(c.Pick(1, {-300, 0, -300}));
    c.Follow({-250, 0, -250});
    c.SendHome();
    EXPECT_EQ(c.Carried(), -1);
    std::vector<int> arrived;
    for (int i = 0; i < 30; ++i)
        for (int k : c.Update(1.0f / 60.0f))
            arrived.push_back(k);
    EXPECT_EQ(arrived, (std::vector<int>{0, 1}));
    EXPECT_TRUE(c.IsSolved());
    EXPECT_EQ(c.Position(1), c.Home(1));
    // A radius of 0 snaps only an exact home.
    CCarryDrop exact;
    exact.Setup({{5, 0, 5}}, 0.0f, EMiss::Stay);
    exact.Place(0, {0, 0, 0});
    ASSERT_TRUE(exact.Pick(0, {0, 0, 0}));
    exact.Follow({5, 0, 5});
    EXPECT_EQ(exact.Drop(), EDrop::Home);
}
