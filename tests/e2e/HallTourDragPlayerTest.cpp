// More of the automated player's tour of the bonus hall's board: the real executable on its own
// virtual X server, played with real mouse input. The puzzles here are won by holding the button
// and dragging (the stacked sliders, the ball track), and by the long rows of clicks the bookshelf,
// the pattern strips, the carved columns and the wires ask for. Each start is a fixed table of its
// class, so the moves are worked out here from the class's constants and the sample's layout
// (tools/make_sample_scenes.py), as a player works them out from the screen.
#include "src/puzzles/Level_25.h"
#include "src/puzzles/Level_26_MG.h"
#include "src/puzzles/Level_28_MG1.h"
#include "src/puzzles/Level_35_MG1.h"
#include "src/puzzles/Level_47_MG_2.h"
#include "src/puzzles/Level_9_MG.h"
#include "tests/e2e/HallTour.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <cmath>
#include <utility>

namespace
{
using namespace merrow::test;

constexpr SPlaque kBallTrack{"Back_9_MG", 7};
constexpr SPlaque kColumns{"Back_25", 15};
constexpr SPlaque kSliders{"Back_26_MG", 16};
constexpr SPlaque kBookshelf{"Back_28_MG1", 19};
constexpr SPlaque kStrips{"Back_35_MG1", 26};
constexpr SPlaque kWires{"Back_47_MG_2", 33};

// The sliders' tracks stand 100 apart from x -200, in stack order; each plane's mark is where the
// scene puts its model (tools/make_sample_scenes.py: B26_PLANES).
constexpr int kSliderMarks[CLevel_26_MG::kPlanes] = {140, 50, 120, 100, 180};
// The balls' start places, (track, point) by ball (B9_START).
constexpr std::pair<int, int> kBallStart[CLevel_9_MG::kBalls] = {{0, 1}, {1, 1}, {2, 0}, {0, 6},
                                                                 {0, 4}, {1, 5}, {2, 5}};
// (track, signed points) of each drag that solves the ball track from its start.
constexpr std::pair<int, int> kBallDrags[] = {{0, -1}, {1, 1}, {3, 1},  {1, -1},
                                              {4, -1}, {0, 1}, {4, -1}, {2, 1}};
// The strips' buttons as the board shows them, in the class's order: where each stands, whether it
// moves its strips up, and which one or two strips it moves (B35_BUTTONS).
struct SStripButton
{
    int x, z;
    bool up;
    int stripA, stripB;
};
constexpr SStripButton kStripButtons[CLevel_35_MG1::kButtons] = {
    {-200, 230, true, 0, -1},  {-80, 230, true, 1, 2},    {80, 230, true, 3, 4},    {200, 230, true, 5, -1},
    {-160, -110, false, 0, 1}, {-40, -110, false, 2, -1}, {40, -110, false, 3, -1}, {160, -110, false, 4, 5}};

class HallTourDragPlayerTest : public CHallTour
{
protected:
    // The button held down at one point, the pointer carried to another in steps, the button let go.
    void Drag(int x, int z, int toX, int toZ, int steps)
    {
        MoveTo(x, z);
        std::this_thread::sleep_for(200ms);
        mX.Run(mXdotool + " mousedown 1");
        std::this_thread::sleep_for(150ms);
        CarryTo(x, z, toX, toZ, steps);
        mX.Run(mXdotool + " mouseup 1");
        std::this_thread::sleep_for(300ms);
    }
    // Held down at the first point, carried through the others ten steps a leg, let go at the last.
    void DragAlong(const std::vector<std::array<int, 2>>& points)
    {
        MoveTo(points.front()[0], points.front()[1]);
        std::this_thread::sleep_for(200ms);
        mX.Run(mXdotool + " mousedown 1");
        std::this_thread::sleep_for(150ms);
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int u = 1; u <= 10; ++u)
            {
                MoveTo(points[i - 1][0] + (points[i][0] - points[i - 1][0]) * u / 10,
                       points[i - 1][1] + (points[i][1] - points[i - 1][1]) * u / 10);
                std::this_thread::sleep_for(50ms);
            }
        std::this_thread::sleep_for(200ms);
        mX.Run(mXdotool + " mouseup 1");
        std::this_thread::sleep_for(600ms);
    }
};

int Rounded(float v)
{
    return static_cast<int>(std::lround(v));
}

// The stacked sliders: the planes dragged straight to their marks, the last in the stack first, so
// that each drag leaves the planes before it where the next drag expects them; the ball track: each
// drag takes a ball along its track by whole points, every ball on that track sliding with it.
TEST_F(HallTourDragPlayerTest, WinsTheSlidersAndTheBallTrackOfTheHallsBoardByDrags)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kSliders,
          [&]
          {
              std::array<int, CLevel_26_MG::kPlanes> z{};
              for (int k = 0; k < CLevel_26_MG::kPlanes; ++k)
              {
                  const auto& row = CLevel_26_MG::kPlaneTable[static_cast<std::size_t>(k)];
                  z[static_cast<std::size_t>(k)] = row.scrambled ? Rounded(row.start) : kSliderMarks[k];
              }
              for (int k = CLevel_26_MG::kPlanes - 1; k >= 0; --k)
              {
                  const int x = -200 + 100 * k, from = z[static_cast<std::size_t>(k)],
                            dz = kSliderMarks[k] - from;
                  Drag(x, from, x, kSliderMarks[k], std::max(4, std::abs(dz) / 8));
                  for (int j = 0; j <= k; ++j)
                      z[static_cast<std::size_t>(j)] += dz;
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kBallTrack,
          [&]
          {
              using Point = CLevel_9_MG::Point;
              std::array<Point, CLevel_9_MG::kBalls> balls{};
              for (int k = 0; k < CLevel_9_MG::kBalls; ++k)
                  balls[static_cast<std::size_t>(k)] =
                      CLevel_9_MG::MakeTrack(kBallStart[k].first).PointAt(kBallStart[k].second);
              for (const auto& [track, steps] : kBallDrags)
              {
                  const CLevel_9_MG::SSpline line = CLevel_9_MG::MakeTrack(track);
                  // A ball on the track: at one of its points, or on a crossing of it (a little off).
                  const auto pointOf = [&](const Point& p)
                  {
                      const int i = line.NearestIndex(p);
                      return (line.PointAt(i) - p).Length() < 15.0f ? i : -1;
                  };
                  int from = -1;
                  Point grip{};
                  for (const Point& b : balls)
                      if (const int i = line.NearestIndex(b);
                          from < 0 && (line.PointAt(i) - b).Length() < 12.0f)
                      {
                          from = i;
                          grip = b - line.PointAt(i) + Point{2.0f, 0.0f, 2.0f};
                      }
                  ASSERT_GE(from, 0) << "no ball on track " << track;
                  // Grabbed a little off the ball's middle and carried along the track point by point.
                  std::vector<std::array<int, 2>> path;
                  const int dir = steps > 0 ? 1 : -1;
                  for (int i = from;; i += dir)
                  {
                      const Point at = line.PointAt(i) + grip;
                      path.push_back({Rounded(at.x), Rounded(at.z)});
                      if (i == from + steps)
                          break;
                  }
                  DragAlong(path);
                  for (Point& b : balls)
                      if (const int i = pointOf(b); i >= 0)
                          b = line.PointAt(i + steps);
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B9_MG"});
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The bookshelf: each place in turn gets its own book, the book standing there traded with it; the
// pattern strips: the shortest row of buttons that brings every strip back to its own setting.
TEST_F(HallTourDragPlayerTest, WinsTheBookshelfAndThePatternStripsOfTheHallsBoard)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kBookshelf,
          [&]
          {
              const auto place = [](int p) { return std::array<int, 2>{-330 + 60 * p, 20}; };
              std::array<int, CLevel_28_MG1::kBooks> on = CLevel_28_MG1::kStart;
              for (int p = 0; p < CLevel_28_MG1::kBooks; ++p)
              {
                  if (on[static_cast<std::size_t>(p)] == p)
                      continue;
                  int q = p;
                  while (on[static_cast<std::size_t>(q)] != p)
                      ++q;
                  ClickEach({place(p), place(q)}, 400ms);
                  std::swap(on[static_cast<std::size_t>(p)], on[static_cast<std::size_t>(q)]);
                  std::this_thread::sleep_for(1800ms);
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kStrips,
          [&]
          {
              using Steps = std::vector<int>;
              Steps start;
              for (int s : CLevel_35_MG1::kStartSteps)
                  start.push_back(((s % 4) + 4) % 4);
              const auto path = SolveBreadthFirst(
                  start, [](const Steps& s) { return s == Steps(CLevel_35_MG1::kStrips, 0); },
                  [](const Steps& s)
                  {
                      std::vector<std::pair<int, Steps>> out;
                      for (int b = 0; b < CLevel_35_MG1::kButtons; ++b)
                      {
                          const SStripButton& button = kStripButtons[b];
                          Steps next = s;
                          for (int strip : {button.stripA, button.stripB})
                              if (strip >= 0)
                                  next[static_cast<std::size_t>(strip)] =
                                      (next[static_cast<std::size_t>(strip)] + (button.up ? 1 : 3)) % 4;
                          out.emplace_back(b, next);
                      }
                      return out;
                  });
              ASSERT_TRUE(path.has_value());
              for (int b : *path)
                  ClickEach({{kStripButtons[b].x, kStripButtons[b].z}}, 1000ms);
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B28_MG1"});
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The carved columns: each section clicked round to its gold face, a quarter turn a click; the wires:
// the two halves of each wire clicked one after the other.
TEST_F(HallTourDragPlayerTest, WinsTheCarvedColumnsAndTheWiresOfTheHallsBoard)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kColumns,
          [&]
          {
              for (int i = 0; i < CLevel_25::kSections; ++i)
              {
                  const int frame = CLevel_25::kStartFrames[static_cast<std::size_t>(i)];
                  const int turns = ((CLevel_25::kFrames - frame) / CLevel_25::kQuarter) % 4;
                  for (int n = 0; n < turns; ++n)
                      ClickEach({{-300 + 200 * (i / 4), 150 - 100 * (i % 4)}}, 700ms);
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kWires,
          [&]
          {
              // Half 1 of wire w on the left in row w - 1, half 2 on the right in row 3w mod 10 (rows 52
              // apart from the top).
              const auto row = [](int r) { return 250 - 52 * r; };
              for (int w = 1; w <= CLevel_47_MG_2::kWires; ++w)
                  ClickEach({{-300, row(w - 1)}, {300, row(w * 3 % 10)}}, 500ms);
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    CUserProfile player;
    ASSERT_TRUE(ReadProfile(player));
    EXPECT_EQ(player.LogicInfo.GetSimpleState(L"find", L"B25_MG_not_complite"), 3) << "the carved columns";
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
