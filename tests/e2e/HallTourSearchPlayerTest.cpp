// The automated player's tour of the bonus hall's board, second part: the real executable on its own
// virtual X server, played with real mouse input. The puzzles whose fixed start needs many moves are
// won by the moves a breadth-first search finds from that start (the class's constants, the sample's
// layout); the scenes that only play an effect are entered by their plaques, seen to show and to
// move, and left by their arrows (a close-up by its frame's close button).
#include "src/puzzles/Level_24_MG15.h"
#include "src/puzzles/Level_4_MG.h"
#include "src/puzzles/Level_50_MG1.h"
#include "src/puzzles/Level_55_MG7.h"
#include "tests/e2e/HallTour.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <cmath>

namespace
{
using namespace merrow::test;

constexpr SPlaque kEmblem{"Back_4_MG", 2};
constexpr SPlaque kSkulls{"Back_24_MG15", 14};
constexpr SPlaque kFigures{"Back_50_MG1", 35};
constexpr SPlaque kSymbols{"Back_55_MG7", 36};
constexpr SPlaque kLightning{"Back_4_MG2", 1};
constexpr SPlaque kFloodedHall{"Back_6", 4};
constexpr SPlaque kObservatory{"Back_19", 13};
constexpr SPlaque kCellar{"Back_34", 24};
constexpr SPlaque kSnowyPass{"Back_35", 25};
constexpr SPlaque kSnowyRidge{"Back_35_1", 27};
constexpr SPlaque kDarkCorner{"Back_37_Hog", 29};
constexpr SPlaque kVentilator{"Back_15_reg_4", 37};

// The effect scenes' arrow back to the hall, at the right edge (tools/make_sample_scenes.py: hall_arrow).
constexpr int kEffectArrow[] = {460, 0};
// The scene above the panel.
constexpr int kScene[] = {0, 50, 1000, 580};

// The emblem rings: the part (1..8) in each slot at the start, and the slots on the screen, the outer
// ring 0..3 and the inner 4..7 (tools/make_sample_scenes.py: B4_SLOTS); the centre turns the outer ring.
constexpr int kEmblemStart[CLevel_4_MG::kParts] = {7, 8, 4, 3, 6, 5, 1, 2};
constexpr int kEmblemSlots[CLevel_4_MG::kParts][2] = {{198, 60}, {-11, -149}, {-220, 60}, {-11, 269},
                                                      {90, 60},  {-11, -40},  {-110, 60}, {-11, 160}};
constexpr int kEmblemCentre[] = {-11, 60};
constexpr int kEmblemTurn = 4;
// The skull ring: skull k lies on place k + 2 at the start; place p stands p tenths of a turn
// counter-clockwise from the right, 200 from (0, 10).
constexpr int kSkullShift = 2;
// The animal figures' places (tools/make_sample_scenes.py: B50_PLACES).
constexpr int kFigurePlaces[CLevel_50_MG1::kPlaces][2] = {{-300, 150}, {-60, 200},   {180, 220},
                                                          {330, 80},   {250, -120},  {40, -220},
                                                          {90, 40},    {-300, -100}, {-92, -67}};

// The shortest list of moves from the start to the goal, each move one of 0..count-1 that always applies.
template <class State, class Apply>
std::vector<int> Solve(const State& start, const State& goal, int count, Apply apply)
{
    const auto path = SolveBreadthFirst(
        start, [&](const State& s) { return s == goal; },
        [&](const State& s)
        {
            std::vector<std::pair<int, State>> next;
            for (int m = 0; m < count; ++m)
                next.emplace_back(m, apply(s, m));
            return next;
        });
    EXPECT_TRUE(path.has_value()) << "no way from the start to the goal";
    return path.value_or(std::vector<int>{});
}

std::array<int, 2> SkullPlace(int p)
{
    const double a = 2.0 * 3.14159265358979 * p / CLevel_24_MG15::kSkulls;
    return {static_cast<int>(std::lround(200.0 * std::cos(a))),
            10 + static_cast<int>(std::lround(200.0 * std::sin(a)))};
}

// The point a symbol ring's button stands on: amid its three points.
std::array<int, 2> RingButton(int ring)
{
    double x = 0.0, z = 0.0;
    for (int p : CLevel_55_MG7::kRingPoints[ring])
    {
        x += CLevel_55_MG7::kPoints[p][0] / 3.0;
        z += CLevel_55_MG7::kPoints[p][1] / 3.0;
    }
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z))};
}

class HallTourSearchPlayerTest : public CHallTour
{
protected:
    // A move that must show: clicked again until the box looks other than before, then the pause its
    // animation takes.
    void Move(int x, int z, const int box[4], std::chrono::milliseconds pause)
    {
        SShot before;
        ASSERT_TRUE(mX.Shot(before));
        ASSERT_TRUE(ClickUntil(x, z,
                               [&]
                               {
                                   SShot now;
                                   return mX.Shot(now) && Difference(before, now, box) > 0.05;
                               }))
            << "the click at " << x << ", " << z << " changes nothing";
        std::this_thread::sleep_for(pause);
    }

    // A scene with nothing to win: its plaque opens it, it shows instead of the hall, and its arrow
    // leads back. A scene that moves at once (a glide in) is looked at before it rests.
    void EnterScene(const SPlaque& plaque, bool settle = true)
    {
        SShot hall;
        ASSERT_TRUE(mX.Shot(hall));
        const std::string marker = std::string("Start level ") + plaque.scene + ".xml";
        const int at[] = {plaque.X(), plaque.Z()};
        ASSERT_TRUE(ClickUntilLogged(at, marker, LogCount(marker) + 1)) << ReadAll(mUser / "log.html");
        std::this_thread::sleep_for(700ms);
        if (settle)
            Settle();
        SShot now;
        ASSERT_TRUE(mX.Shot(now));
        EXPECT_GT(Difference(hall, now, kWholeArea), 0.3) << plaque.scene << " looks like the hall";
    }
    void LeaveScene(const SPlaque& plaque, const int arrow[2])
    {
        ASSERT_TRUE(ClickUntilLogged(arrow, kHallMarker, LogCount(kHallMarker) + 1))
            << plaque.scene << " does not lead back to the hall";
        Settle();
    }
    // The largest share of the box that differs from the first screenshot over the span; it stops
    // looking once the share is passed.
    double Motion(const int box[4], double share, std::chrono::milliseconds span) const
    {
        SShot first, now;
        if (!mX.Shot(first))
            return 0.0;
        double most = 0.0;
        const auto end = std::chrono::steady_clock::now() + span;
        while (most <= share && std::chrono::steady_clock::now() < end)
            if (mX.Shot(now))
                most = std::max(most, Difference(first, now, box));
        return most;
    }
};

// The emblem rings (swaps of a pair, turns of the outer ring), won by the shortest moves from their
// start.
TEST_F(HallTourSearchPlayerTest, WinsTheEmblemRingsByTheMovesASearchFinds)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kEmblem,
          [&]
          {
              std::vector<int> start(std::begin(kEmblemStart), std::end(kEmblemStart)),
                  goal(CLevel_4_MG::kParts);
              for (int part = 0; part < CLevel_4_MG::kParts; ++part)
                  goal[static_cast<std::size_t>(CLevel_4_MG::HomeOf(part))] = part + 1;
              const auto moves =
                  Solve(start, goal, kEmblemTurn + 1,
                        [](std::vector<int> s, int m)
                        {
                            if (m == kEmblemTurn)
                                std::rotate(s.begin(), s.begin() + 3, s.begin() + 4);
                            else
                                std::swap(s[static_cast<std::size_t>(m)], s[static_cast<std::size_t>(m + 4)]);
                            return s;
                        });
              for (int m : moves)
              {
                  // A swap changes its inner slot, a turn the outer slot at the right.
                  const int* at = m == kEmblemTurn ? kEmblemCentre : kEmblemSlots[m + 4];
                  const int* seen = m == kEmblemTurn ? kEmblemSlots[0] : kEmblemSlots[m + 4];
                  const int box[] = {seen[0], seen[1], 70, 50};
                  Move(at[0], at[1], box, 1400ms);
                  ASSERT_FALSE(HasFatalFailure());
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B4_MG"});
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The ring of ten skulls (a skull lifted and traded with one four places away), won by the shortest
// trades from its start.
TEST_F(HallTourSearchPlayerTest, WinsTheSkullRingByTheTradesASearchFinds)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(
        kSkulls,
        [&]
        {
            std::vector<int> ring, goal;
            for (int p = 0; p < CLevel_24_MG15::kSkulls; ++p)
            {
                ring.push_back((p - kSkullShift + CLevel_24_MG15::kSkulls) % CLevel_24_MG15::kSkulls);
                goal.push_back(p);
            }
            const auto trades = Solve(
                ring, goal, CLevel_24_MG15::kSkulls,
                [](std::vector<int> s, int p)
                {
                    std::swap(
                        s[static_cast<std::size_t>(p)],
                        s[static_cast<std::size_t>((p + CLevel_24_MG15::kReach) % CLevel_24_MG15::kSkulls)]);
                    return s;
                });
            // The skulls flicker while the ring is live, so the moves are timed: a lift takes a
            // second, a trade a second and the settle after it one more.
            for (int p : trades)
            {
                const auto lift = SkullPlace(p),
                           other = SkullPlace((p + CLevel_24_MG15::kReach) % CLevel_24_MG15::kSkulls);
                Click(lift[0], lift[1]);
                std::this_thread::sleep_for(1600ms);
                Click(other[0], other[1]);
                std::this_thread::sleep_for(2800ms);
            }
        });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B24_MG15"});
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The animal figures (a figure slid into the free place along a path), won by the shortest slides from
// their start. They record no key of their own: their win is the hall's start that Visit waits for.
TEST_F(HallTourSearchPlayerTest, WinsTheAnimalFiguresByTheSlidesASearchFinds)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kFigures,
          [&]
          {
              using Board = std::array<int, CLevel_50_MG1::kPlaces>;
              Board start{}, goal{};
              for (int p = 0; p < CLevel_50_MG1::kPlaces; ++p)
              {
                  start[static_cast<std::size_t>(p)] = CLevel_50_MG1::kStart[p];
                  goal[static_cast<std::size_t>(p)] = p < CLevel_50_MG1::kFigures ? p : CLevel_50_MG1::kFree;
              }
              const auto path = SolveBreadthFirst(
                  start, [&](const Board& b) { return b == goal; },
                  [](const Board& b)
                  {
                      std::vector<std::pair<int, Board>> next;
                      for (int p = 0; p < CLevel_50_MG1::kPlaces; ++p)
                          for (int n : CLevel_50_MG1::Links()[static_cast<std::size_t>(p)])
                              if (b[static_cast<std::size_t>(p)] != CLevel_50_MG1::kFree &&
                                  b[static_cast<std::size_t>(n)] == CLevel_50_MG1::kFree)
                              {
                                  Board slid = b;
                                  std::swap(slid[static_cast<std::size_t>(p)],
                                            slid[static_cast<std::size_t>(n)]);
                                  next.emplace_back(p, slid);
                              }
                      return next;
                  });
              ASSERT_TRUE(path.has_value()) << "no way from the start to the goal";
              // Each figure leaves its place for the free one; the last move wins at once.
              for (std::size_t i = 0; i < path->size(); ++i)
              {
                  const int* at = kFigurePlaces[(*path)[i]];
                  if (i + 1 == path->size())
                  {
                      Click(at[0], at[1]);
                      break;
                  }
                  const int box[] = {at[0], at[1], 50, 50};
                  Move(at[0], at[1], box, 700ms);
                  ASSERT_FALSE(HasFatalFailure());
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The symbol rings (a button turns its ring of three points), won by the shortest turns from their
// start.
TEST_F(HallTourSearchPlayerTest, WinsTheSymbolRingsByTheTurnsASearchFinds)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kSymbols,
          [&]
          {
              using Rings = CLevel_55_MG7;
              // The symbol on each point.
              std::vector<int> start(Rings::kSymbols), goal(Rings::kSymbols);
              for (int s = 0; s < Rings::kSymbols; ++s)
              {
                  start[static_cast<std::size_t>(Rings::kStart[s])] = s;
                  goal[static_cast<std::size_t>(Rings::kHome[s])] = s;
              }
              const auto turns =
                  Solve(start, goal, Rings::kRings,
                        [](std::vector<int> s, int r)
                        {
                            const int* p = Rings::kRingPoints[r];
                            const std::vector<int> old = s;
                            s[static_cast<std::size_t>(p[2])] = old[static_cast<std::size_t>(p[0])];
                            s[static_cast<std::size_t>(p[0])] = old[static_cast<std::size_t>(p[1])];
                            s[static_cast<std::size_t>(p[1])] = old[static_cast<std::size_t>(p[2])];
                            return s;
                        });
              for (std::size_t i = 0; i < turns.size(); ++i)
              {
                  const int r = turns[i];
                  const auto button = RingButton(r);
                  if (i + 1 == turns.size())
                  {
                      Click(button[0], button[1]);
                      break;
                  }
                  // The symbol on the ring's first point leaves it.
                  const float* a = Rings::kPoints[Rings::kRingPoints[r][0]];
                  const int box[] = {static_cast<int>(a[0]), static_cast<int>(a[1]), 60, 60};
                  Move(button[0], button[1], box, 900ms);
                  ASSERT_FALSE(HasFatalFailure());
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B55_MG7"});
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
// The flooded hall (a key shown floats with its sparkle), the observatory (the
// camera glides in, then rests) and the cellar (still until the bell shakes it).
TEST_F(HallTourSearchPlayerTest, ShowsTheFloatingKeysTheGlideAndTheShakeAndLeadsBack)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    EnterScene(kFloodedHall);
    ASSERT_FALSE(HasFatalFailure());
    {
        // The third key, once shown, floats on the water with its sparkle.
        const int key[] = {180, -200, 120, 80};
        Click(key[0], key[1]);
        EXPECT_GT(Motion(key, 0.005, 6s), 0.005) << "the key does not float";
    }
    LeaveScene(kFloodedHall, kEffectArrow);
    ASSERT_FALSE(HasFatalFailure());

    EnterScene(kObservatory, false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(Motion(kScene, 0.05, 3s), 0.05) << "the camera does not glide in";
    Settle();
    EXPECT_LT(Motion(kScene, 0.01, 1s), 0.01) << "the camera does not come to rest";
    LeaveScene(kObservatory, kEffectArrow);
    ASSERT_FALSE(HasFatalFailure());

    EnterScene(kCellar);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(Motion(kScene, 0.01, 1s), 0.01) << "the cellar shakes before the bell";
    Click(-120, 60);
    EXPECT_GT(Motion(kScene, 0.005, 3s), 0.005) << "the bell does not shake the cellar";
    LeaveScene(kCellar, kEffectArrow);
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The snowy pass and ridge (gusts of snow by themselves), the dark corner (the match's flame, carried to
// the lamp, lights it), the ventilator's close-up (its room's and its fan's loops play; its switch
// darkens the room) and the lightning scene (the bolts flicker in the sky once its scripts start them;
// its arrow leads back, its crystal ends it).
TEST_F(HallTourSearchPlayerTest, ShowsTheSnowTheMatchFlameTheVentilatorAndTheLightning)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    // The storm and its twin. The snow is fine and white on a pale sky: a few flakes are all a gust
    // shows.
    for (const SPlaque& pass : {kSnowyPass, kSnowyRidge})
    {
        EnterScene(pass);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(Motion(kScene, 0.0001, 8s), 0.0001) << "no snow sweeps " << pass.scene;
        LeaveScene(pass, kEffectArrow);
        ASSERT_FALSE(HasFatalFailure());
    }

    // The dark corner: the match carries its flame to the lamp. Its word list stands on the panel's
    // four lines beside the second strip, whose knife opens the chest over the spoon; the list done
    // leads back to the hall.
    Visit(kDarkCorner,
          [&]
          {
              const int flame[] = {-245, -90, 60, 60}, lamp[] = {250, -60, 70, 100};
              EXPECT_LT(Motion(flame, 0.01, 1s), 0.01) << "a flame burns before the match is taken";
              Click(-250, -110);
              EXPECT_GT(Motion(flame, 0.02, 4s), 0.02) << "the match carries no flame";
              SShot dark, lit;
              ASSERT_TRUE(mX.Shot(dark));
              Click(lamp[0], lamp[1]);
              std::this_thread::sleep_for(500ms);
              ASSERT_TRUE(mX.Shot(lit));
              EXPECT_GT(Difference(dark, lit, lamp), 0.1) << "the lamp does not light";

              static constexpr int kKnifeCell[] = {-226, -342, 40, 40}, kChest[] = {20, 60, 90, 70};
              ASSERT_TRUE(WaitShown(kKnifeCell[0], kKnifeCell[1], 20, 20, IsKnife, true, 10s))
                  << "no knife on the second strip";
              EXPECT_TRUE(Probe("Back_37_Hog strip", kKnifeCell, IsKnife));
              const auto opened = [&]
              {
                  Click(kKnifeCell[0], kKnifeCell[1]);
                  std::this_thread::sleep_for(500ms);
                  Click(kChest[0], kChest[1]);
                  return WaitShown(kChest[0], kChest[1], kChest[2] / 2, kChest[3] / 2, IsBrown, false, 2s);
              };
              EXPECT_TRUE(WaitFor(opened, 20s)) << "the knife does not open the chest";
              EXPECT_TRUE(WaitShown(kKnifeCell[0], kKnifeCell[1], 20, 20, IsKnife, false, 5s))
                  << "the used knife stays on the strip";
              const int hallVisits = LogCount(kHallMarker);
              FindPiecesUntil([&] { return LogCount(kHallMarker) > hallVisits; },
                              {{-420, 240}, {20, 60}, {420, 220}});
          });
    ASSERT_FALSE(HasFatalFailure());

    VisitCloseUp(kVentilator,
                 [&]
                 {
                     // The close-up stands 50 units up the screen.
                     const int room[] = {-120, 100, 200, 150}, fan[] = {160, 120, 100, 100};
                     EXPECT_GT(Motion(room, 0.05, 4s), 0.05) << "the room's loop does not play";
                     EXPECT_GT(Motion(fan, 0.05, 4s), 0.05) << "the fan's loop does not play";
                     // The switch darkens the room: the dark loops fade in over the lit ones.
                     SShot lit, dark;
                     ASSERT_TRUE(mX.Shot(lit));
                     Click(0, -90);
                     std::this_thread::sleep_for(1500ms);
                     ASSERT_TRUE(mX.Shot(dark));
                     EXPECT_GT(Difference(lit, dark, room), 0.3) << "the switch does not darken the room";
                 });
    ASSERT_FALSE(HasFatalFailure());

    // The lightning: left once by its arrow, and ended the second time by its crystal.
    const int sky[] = {0, 190, 480, 300}, lightningArrow[] = {430, -200}, crystal[] = {0, -150};
    EnterScene(kLightning);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(Motion(sky, 0.05, 6s), 0.05) << "the lightning does not flicker";
    LeaveScene(kLightning, lightningArrow);
    ASSERT_FALSE(HasFatalFailure());
    EnterScene(kLightning);
    ASSERT_FALSE(HasFatalFailure());
    LeaveScene(kLightning, crystal);
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
