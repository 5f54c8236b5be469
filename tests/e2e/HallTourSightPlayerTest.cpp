// The automated player's tour of the bonus hall, the puzzles whose pieces move by a random amount
// once touched: the debris pile and the two ponds. Their moves cannot be known beforehand, so the
// player plays them by sight, as a person does: a screenshot, the pieces found by their colours (the
// sample's art draws each look in one flat colour: tools/make_sample_scenes.py), the one in the way
// flicked aside, again until the way is clear. The screen is read at design points through the same
// mapping the clicks use, so what is seen at a point is what a click there reaches.
#include "src/puzzles/Level_48_1.h"
#include "src/puzzles/Pond.h"
#include "tests/e2e/HallTour.h"

#include <algorithm>
#include <optional>

namespace
{
using namespace merrow::test;

constexpr SPlaque kDebris{"Back_48_1", 34};
constexpr SPlaque kPond32{"Back_32_MG1", 20};
constexpr SPlaque kPond33{"Back_33_MG1", 22};

// The hue of a colour in degrees (0 for a grey).
double Hue(SRgb c)
{
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi == lo)
        return 0.0;
    double h = 0.0;
    if (hi == c.r)
        h = 60.0 * (c.g - c.b) / (hi - lo);
    else if (hi == c.g)
        h = 120.0 + 60.0 * (c.b - c.r) / (hi - lo);
    else
        h = 240.0 + 60.0 * (c.r - c.g) / (hi - lo);
    return h < 0.0 ? h + 360.0 : h;
}

// The debris pile: the key's gold (its face and its darker frame, a hue between the pile's orange
// and yellow pieces), the dark ground, and every other colour a piece of debris.
bool IsKey(SRgb c)
{
    const double h = Hue(c);
    return c.r > 80 && h > 44.0 && h < 55.0 && c.r - c.b > c.r * 35 / 100;
}
bool IsDebris(SRgb c)
{
    return std::max({c.r, c.g, c.b}) >= 80 && !IsKey(c);
}

// The ponds: the coins' gold, the blue water, and everything else floats (rubbish, leaves, feathers,
// the lily; the dark rim of a coin too).
bool IsGold(SRgb c)
{
    return c.r > 150 && c.r > c.b + 90 && c.g > c.b + 50 && c.g < c.r;
}
bool IsFloating(SRgb c)
{
    return c.b <= c.r + 15 && !IsGold(c);
}
bool IsBobber(SRgb c)
{
    return c.g > c.r + 30 && c.g > c.b + 30;
}

struct SPoint
{
    int x, z;
};

class HallTourSightPlayerTest : public CHallTour
{
protected:
    // A grab at a design point, then the pointer carried on by steps of (dx, dz) before the release:
    // what lies there takes a push along that motion. A busy game may see the press and the first
    // step in one frame and grab one step on; each further step still moves a step from its grab.
    void Flick(int x, int z, int dx, int dz)
    {
        MoveTo(x, z);
        std::this_thread::sleep_for(200ms);
        mX.Run(mXdotool + " mousedown 1");
        for (int step = 1; step <= 4; ++step)
        {
            std::this_thread::sleep_for(150ms);
            MoveTo(x + dx * step, z + dz * step);
        }
        std::this_thread::sleep_for(150ms);
        mX.Run(mXdotool + " mouseup 1");
        std::this_thread::sleep_for(100ms);
        // Off the scene, so that the pointer hides nothing on the next look.
        MoveTo(-500, 370);
    }

    // Waits until nothing in the box moves any more (a slide runs out in about two seconds); the
    // last screenshot is the next look.
    void WaitStill(const int box[4], SShot& last)
    {
        std::this_thread::sleep_for(400ms);
        if (!mX.Shot(last))
            return;
        WaitFor(
            [&]
            {
                SShot now;
                if (!mX.Shot(now))
                    return false;
                const bool still = Difference(last, now, box) < 0.004;
                last = std::move(now);
                return still;
            },
            6s);
    }

    // The design point of the box (centre x, z; half sizes) nearest to (x, z) whose pixel passes the
    // test, looked for every two units.
    std::optional<SPoint> Nearest(SPoint from, int x, int z, int halfW, int halfH,
                                  const std::function<bool(SPoint)>& test) const
    {
        std::optional<SPoint> best;
        long bestD = 0;
        for (int pz = z - halfH; pz <= z + halfH; pz += 2)
            for (int px = x - halfW; px <= x + halfW; px += 2)
            {
                const long d = static_cast<long>(px - from.x) * (px - from.x) +
                               static_cast<long>(pz - from.z) * (pz - from.z);
                if ((!best || d < bestD) && test({px, pz}))
                {
                    best = SPoint{px, pz};
                    bestD = d;
                }
            }
        return best;
    }
    SRgb At(const SShot& shot, SPoint p) const { return shot.At(mArea.ScreenX(p.x), mArea.ScreenY(p.z)); }
    // Every point within r of p (every two units) passes the test.
    bool AllAround(const SShot& shot, SPoint p, int r, bool (*test)(SRgb)) const
    {
        for (int dz = -r; dz <= r; dz += 2)
            for (int dx = -r; dx <= r; dx += 2)
                if (!test(At(shot, {p.x + dx, p.z + dz})))
                    return false;
        return true;
    }
    bool AnyIn(const SShot& shot, SPoint p, int halfW, int halfH, bool (*test)(SRgb)) const
    {
        for (int dz = -halfH; dz <= halfH; dz += 2)
            for (int dx = -halfW; dx <= halfW; dx += 2)
                if (test(At(shot, {p.x + dx, p.z + dz})))
                    return true;
        return false;
    }

    bool HallStartedSince(int visits) const { return LogCount(kHallMarker) > visits; }

    // The pile's key must lie free at four points (CLevel_48_1's kKeyPoints; the sample's key plate
    // lies under them). A piece slides along the ground only, sideways on the screen, and its hit
    // area is its whole box: a round piece's box reaches up to 25 units beyond its disc to either
    // side. So a point is free when no piece shows in a band 60 units to either side of it; the piece
    // nearest the point is flicked outward from the key's middle, one flick a look, until the pile's
    // win starts the hall.
    void FreeTheKey(int hallVisits)
    {
        std::vector<SPoint> keyPoints;
        for (const auto& p : CLevel_48_1::kKeyPoints)
            keyPoints.push_back({static_cast<int>(p[0]), static_cast<int>(p[1])});
        constexpr int kKeyMiddle = static_cast<int>(CLevel_48_1::kKeyX);
        const int pile[] = {-284, -120, 600, 260};
        int idle = 0;
        // Where a flick moved nothing (the colour of a piece's edge just outside its hit box): passed
        // over afterwards.
        std::vector<SPoint> dead;
        const auto alive = [&](SPoint q)
        {
            return std::none_of(dead.begin(), dead.end(),
                                [&](SPoint d)
                                { return std::abs(d.x - q.x) <= 6 && std::abs(d.z - q.z) <= 6; });
        };
        SShot shot;
        ASSERT_TRUE(mX.Shot(shot));
        for (int look = 0; look < 60 && !HallStartedSince(hallVisits); ++look)
        {
            // Well inside a piece first (debris all around), else any of its colour.
            std::optional<SPoint> piece;
            for (const bool inside : {true, false})
                for (const SPoint& p : keyPoints)
                    if (!piece)
                        piece = Nearest(p, p.x, p.z, 60, 6,
                                        [&](SPoint q) {
                                            return alive(q) && (inside ? AllAround(shot, q, 3, IsDebris)
                                                                       : IsDebris(At(shot, q)));
                                        });
            if (!piece)
            {
                // Nothing in the way: the win is on its way (or a hit box shows no colour at all).
                ASSERT_LT(++idle, 8) << "the key shows free but the pile is not won";
                std::this_thread::sleep_for(500ms);
                ASSERT_TRUE(mX.Shot(shot));
                continue;
            }
            idle = 0;
            // Grabbed amid its run of colour along the row, where a grab one step on still finds it.
            const SRgb colour = At(shot, *piece);
            const auto same = [&](int x)
            {
                const SRgb c = At(shot, {x, piece->z});
                return std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 60;
            };
            int left = piece->x, right = piece->x;
            while (left > piece->x - 80 && same(left - 2))
                left -= 2;
            while (right < piece->x + 80 && same(right + 2))
                right += 2;
            const SPoint grab{(left + right) / 2, piece->z};
            const SShot before = shot;
            Flick(grab.x, grab.z, grab.x < kKeyMiddle ? -9 : 9, 0);
            WaitStill(pile, shot);
            const int near[] = {grab.x, grab.z, 60, 30};
            if (Difference(before, shot, near) < 0.02)
                dead.push_back(*piece);
        }
    }

    // The pond: ten coins in two rows of five on the bottom (tools/make_sample_scenes.py: POND). On
    // each look every coin still lying is looked at: a gold point of it with gold all around and no
    // leaf near (a leaf's hit box reaches beyond its disc) is free to take, and the coin is carried
    // to the first place on the ledge that shows none yet; else what floats over it nearest its
    // middle is flicked toward the middle of the pond, a little outward. The flicks of one look slide
    // out together before the next look (a flicked thing never reaches another coin).
    void CollectTheCoins(int hallVisits)
    {
        const auto coinAt = [](int k) { return SPoint{-280 + 140 * (k % 5), k < 5 ? 120 : -100}; };
        // The two rows, without the leaves bobbing between them.
        const int rows[][4] = {{0, 120, 800, 120}, {0, -100, 800, 120}};
        std::array<bool, CPond::kCoins> placed{};
        std::array<bool, CPond::kCoins> full{};
        SShot shot;
        ASSERT_TRUE(mX.Shot(shot));
        for (int place = 0; place < CPond::kCoins; ++place)
            full[place] = Share(shot, -360 + 80 * place, 290, 16, 16, IsGold) > 0.3;
        for (int look = 0; look < 25 && !HallStartedSince(hallVisits); ++look)
        {
            bool flicked = false;
            for (int k = 0; k < CPond::kCoins; ++k)
            {
                if (placed[k])
                    continue;
                SCOPED_TRACE("coin " + std::to_string(k + 1));
                const SPoint coin = coinAt(k);
                const auto free =
                    Nearest(coin, coin.x, coin.z, 14, 14,
                            [&](SPoint q)
                            { return AllAround(shot, q, 4, IsGold) && !AnyIn(shot, q, 26, 18, IsBobber); });
                if (free)
                {
                    Click(free->x, free->z);
                    if (WaitFor([&] { return Shown(coin.x, coin.z, 16, 16, IsGold, false); }, 3s))
                    {
                        ASSERT_NO_FATAL_FAILURE(PutIntoAFreePlace(full));
                        placed[k] = true;
                    }
                    continue;
                }
                // Within the coin's face (its dark rim is no floating thing), well inside a thing first.
                std::optional<SPoint> over;
                for (const bool inside : {true, false})
                    if (!over)
                        over = Nearest(coin, coin.x, coin.z, 12, 12,
                                       [&](SPoint q)
                                       {
                                           const int dx = q.x - coin.x, dz = q.z - coin.z;
                                           return dx * dx + dz * dz <= 144 &&
                                                  (inside ? AllAround(shot, q, 3, IsFloating)
                                                          : IsFloating(At(shot, q)));
                                       });
                if (!over)
                {
                    // Neither gold nor anything over it: a press went to the coin, which follows the
                    // pointer already.
                    ASSERT_LT(Share(shot, coin.x, coin.z, 16, 16, IsGold), 0.05)
                        << "the coin neither shows free nor covered";
                    ASSERT_NO_FATAL_FAILURE(PutIntoAFreePlace(full));
                    placed[k] = true;
                    continue;
                }
                Flick(over->x, over->z, over->x < coin.x ? -4 : 4, coin.z > 0 ? -12 : 12);
                flicked = true;
            }
            if (std::all_of(placed.begin(), placed.end(), [](bool p) { return p; }))
                break;
            if (flicked)
            {
                SShot upper;
                WaitStill(rows[0], upper);
                WaitStill(rows[1], shot);
            }
            else
                ASSERT_TRUE(mX.Shot(shot));
        }
        EXPECT_TRUE(std::all_of(placed.begin(), placed.end(), [](bool p) { return p; }))
            << "a coin is not freed";
    }

    // The carried coin into the first place on the ledge (ten at z 290 from x -360, 80 apart) that was
    // seen empty.
    void PutIntoAFreePlace(std::array<bool, CPond::kCoins>& full)
    {
        for (int place = 0; place < CPond::kCoins; ++place)
        {
            if (full[place])
                continue;
            const int x = -360 + 80 * place, z = 290;
            ASSERT_TRUE(ClickUntil(x, z, [&] { return Shown(x, z, 16, 16, IsGold, true); }))
                << "the place " << place + 1 << " takes no coin";
            full[place] = true;
            return;
        }
        FAIL() << "no free place";
    }

    void ExpectFlag(const wchar_t* flag)
    {
        CUserProfile player;
        ASSERT_TRUE(ReadProfile(player));
        EXPECT_EQ(player.LogicInfo.GetSimpleState(L"find", flag), 1) << "not won";
    }
    // From the hall: the scene played by sight, the game left, its win flag saved and nothing logged.
    void WinBySight(const SPlaque& plaque, const std::function<void(int)>& play, const wchar_t* flag)
    {
        EnterTheHall();
        ASSERT_FALSE(HasFatalFailure());
        const int hall = LogCount(kHallMarker);
        Visit(plaque, [&] { play(hall); });
        ASSERT_FALSE(HasFatalFailure());
        Quit();
        ExpectFlag(flag);
        EXPECT_TRUE(mComplaints.empty()) << mComplaints;
    }
};

// The debris pile: its pieces flicked off the key until it lies free; the key is the story's.
TEST_F(HallTourSightPlayerTest, FreesTheKeyUnderTheDebrisPileBySight)
{
    WinBySight(
        kDebris, [&](int hall) { FreeTheKey(hall); }, L"B48Klyuch");
}

// The pond of rubbish and leaves: every coin uncovered by flicks and set into a place on the ledge.
TEST_F(HallTourSightPlayerTest, CollectsTheCoinsOfTheRubbishPondBySight)
{
    WinBySight(
        kPond32, [&](int hall) { CollectTheCoins(hall); }, L"B32MG1Completed");
}

// The pond of rubbish, feathers and a lily: the same by sight; its things slide further.
TEST_F(HallTourSightPlayerTest, CollectsTheCoinsOfTheFeatherPondBySight)
{
    WinBySight(
        kPond33, [&](int hall) { CollectTheCoins(hall); }, L"B33MG1Completed");
}
} // namespace
