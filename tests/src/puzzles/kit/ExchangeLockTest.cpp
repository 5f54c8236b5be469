// Select two and exchange with lock at home: the selection rules, exchanges running side by side,
// the lock, angles turned the short way and kept in 0..2 pi, homes that no float decides, and the
// skip.
#include "src/puzzles/kit/ExchangeLock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using ESelect = CExchangeLock::ESelect;
using Point = CExchangeLock::Point;
constexpr float kPi = 3.14159265358979f;
constexpr float kStep = 2.0f * kPi / 18.0f;

// Steps of dt until nothing moves; the pieces that locked, in order.
std::vector<int> Settle(CExchangeLock& x, float dt = 1.0f / 60.0f)
{
    std::vector<int> locked;
    for (int i = 0; i < 1000 && x.IsAnyMoving(); ++i)
    {
        for (int k : x.Update(dt))
            locked.push_back(k);
    }
    return locked;
}
} // namespace

TEST(ExchangeLock, SelectionRules)
{
    CExchangeLock x;
    x.Setup(4, {}, 0.0f, 0.5f);
    // Piece 3 starts at home and is locked from the start.
    ASSERT_TRUE(x.SetArrangement({1, 2, 0, 3}));
    x.SetPairRule([](int a, int b) { return std::abs(a - b) != 2; });
    const struct
    {
        int place;
        ESelect expected;
        int selectedAfter;
    } steps[] = {
        {3, ESelect::Refused, -1},    // locked at home
        {7, ESelect::Refused, -1},    // out of range
        {0, ESelect::Selected, 0},    //
        {0, ESelect::Unselected, -1}, // the same piece again: no exchange with itself
        {0, ESelect::Selected, 0},    //
        {2, ESelect::Refused, 0},     // the rule refuses the pair; the first selection stays
        {1, ESelect::Exchanged, -1},  // pieces 1 and 2 trade places 0 and 1
        {0, ESelect::Refused, -1},    // moving
        {2, ESelect::Selected, 2},    // a piece at rest may start another exchange meanwhile
    };
    for (const auto& s : steps)
    {
        EXPECT_EQ(x.Select(s.place), s.expected) << s.place;
        EXPECT_EQ(x.Selected(), s.selectedAfter) << s.place;
    }
    // The exchange lands piece 1 on its home, which locks it; the arrangement is integer.
    EXPECT_EQ(Settle(x), (std::vector<int>{1}));
    EXPECT_TRUE(x.IsLocked(1));
    EXPECT_EQ(x.PieceAt(0), 2);
    EXPECT_EQ(x.PieceAt(1), 1);
    EXPECT_EQ(x.PlaceOf(0), 2);
}

TEST(ExchangeLock, LandingHomeLocksOnceAndSolves)
{
    CExchangeLock x;
    // Homes on coordinates a float sum would miss (12.3 + 50 - 50 is not 12.3).
    const std::vector<Point> places{{12.3f, 0, 0.7f}, {-40.1f, 0, 12.3f}, {77.7f, 0, -3.3f}};
    x.Setup(3, places, 0.0f, 0.4f);
    ASSERT_TRUE(x.SetArrangement({1, 2, 0}));
    EXPECT_EQ(x.Select(0), ESelect::Selected);
    EXPECT_EQ(x.Select(2), ESelect::Exchanged);
    // Mid-way the piece glides; no lock yet.
    EXPECT_TRUE(x.Update(0.2f).empty());
    EXPECT_NE(x.Position(0), places[0]);
    // Piece 0 comes home from place 2 and locks; piece 1 is still away.
    EXPECT_EQ(Settle(x), (std::vector<int>{0}));
    EXPECT_EQ(x.Position(0), places[0]);
    EXPECT_TRUE(x.IsLocked(0));
    EXPECT_EQ(x.Select(0), ESelect::Refused);
    EXPECT_FALSE(x.IsSolved());
    EXPECT_EQ(x.Select(1), ESelect::Selected);
    EXPECT_EQ(x.Select(2), ESelect::Exchanged);
    EXPECT_EQ(Settle(x), (std::vector<int>{1, 2}));
    EXPECT_TRUE(x.IsSolved());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(x.Position(k), places[static_cast<std::size_t>(k)]) << k;
    EXPECT_TRUE(x.Update(1.0f).empty());
}

TEST(ExchangeLock, AnglesTurnTheShortWayAndComeHomeExactly)
{
    // Eighteen sectors on a disc, each upright at home; place p holds piece p - 6 (none at home).
    CExchangeLock x;
    x.Setup(18, {}, -kStep, 1.0f, CTween::EEase::Linear);
    std::vector<int> start(18);
    for (int p = 0; p < 18; ++p)
    {
        x.SetHomeAngle(p, kPi / 2.0f);
        start[static_cast<std::size_t>(p)] = (p + 12) % 18;
    }
    ASSERT_TRUE(x.SetArrangement(start));
    EXPECT_FLOAT_EQ(x.Angle(0), kPi / 2.0f - 6.0f * kStep + 2.0f * kPi);
    // Piece 0 is sent round the disc, place 6 -> 3 -> 15 -> 0, each leg the short way.
    const struct
    {
        int from, to;
        float halfWay; // the angle half way, radians
    } legs[] = {
        {6, 3, 0.0f},                       // 330 to 30 degrees: on across the seam
        {3, 15, kPi / 2.0f},                // 30 to 150
        {15, 0, kPi / 2.0f + kStep * 1.5f}, // 150 to 90
    };
    for (const auto& leg : legs)
    {
        EXPECT_EQ(x.Select(leg.from), ESelect::Selected);
        EXPECT_EQ(x.Select(leg.to), ESelect::Exchanged);
        x.Update(0.5f);
        EXPECT_NEAR(std::remainder(x.Angle(0) - leg.halfWay, 2.0f * kPi), 0.0f, 1e-4f) << leg.to;
        for (int i = 0; i < 6; ++i)
        {
            const std::vector<int> locked = x.Update(0.1f);
            EXPECT_GE(x.Angle(0), 0.0f);
            EXPECT_LT(x.Angle(0), 2.0f * kPi);
            if (!locked.empty())
            {
                EXPECT_EQ(locked, (std::vector<int>{0}));
            }
        }
        EXPECT_FALSE(x.IsAnyMoving());
        EXPECT_EQ(x.PlaceOf(0), leg.to);
    }
    // Home by the integer place, and the angle the exact home copy: no drift after the round.
    EXPECT_TRUE(x.IsLocked(0));
    EXPECT_EQ(x.Angle(0), WrapAngle(kPi / 2.0f));
    EXPECT_FALSE(x.IsLocked(12));
}

TEST(ExchangeLock, SendHomeEndsRunningExchangesAndLocksAll)
{
    CExchangeLock x;
    x.Setup(4, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, kPi / 2.0f, 1.0f);
    ASSERT_TRUE(x.SetArrangement({3, 2, 1, 0}));
    EXPECT_EQ(x.Select(0), ESelect::Selected);
    EXPECT_EQ(x.Select(1), ESelect::Exchanged);
    x.Update(0.3f);
    // A skip mid-exchange: the running glides end on their places, then every piece goes home.
    x.SendHome();
    EXPECT_EQ(x.Selected(), -1);
    Settle(x);
    EXPECT_TRUE(x.IsSolved());
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(x.PlaceOf(k), k);
        EXPECT_EQ(x.Angle(k), 0.0f) << k;
    }
    // Setting homes other than the identity.
    EXPECT_FALSE(x.SetHomes({0, 0, 1, 2}));
    EXPECT_TRUE(x.SetHomes({1, 0, 2, 3}));
    EXPECT_FALSE(x.IsLocked(0));
    EXPECT_TRUE(x.IsLocked(2));
}
