// The automated player's tour of the bonus hall's board: the real executable on its own virtual X
// server, played with real mouse input. From the hall each puzzle of the tour is entered by its
// plaque, won by the moves its fixed start asks for (the class's constants and the sample's layout),
// and left by its win: the hall starts again (a close-up is closed by its frame's button). The tour
// goes on in HallTourDragPlayerTest, HallTourCloseUpPlayerTest, HallTourSearchPlayerTest and, for the
// puzzles whose pieces move by a random amount once touched, HallTourSightPlayerTest, which plays by
// what the screen shows.
#include "src/puzzles/Level_08_MG.h"
#include "src/puzzles/Level_12_MG17.h"
#include "src/puzzles/Level_17_MG.h"
#include "src/puzzles/Level_18_MG9.h"
#include "src/puzzles/Level_27_MG1.h"
#include "src/puzzles/Region_30_2.h"
#include "tests/e2e/HallTour.h"

#include <cmath>

namespace
{
using namespace merrow::test;

constexpr SPlaque kStones{"Back_08_MG", 6};
constexpr SPlaque kParchment{"Back_12_MG17", 9};
constexpr SPlaque kMagnet{"Back_14_MG", 10};
constexpr SPlaque kPictures{"Back_39_MG", 30};
constexpr SPlaque kGrapes{"Back_42MG1", 32};
constexpr SPlaque kSegmentPath{"Back_17_MG", 11};
constexpr SPlaque kCrossLock{"Back_27_MG1", 18};
constexpr SPlaque kRubies{"Back_18_MG9", 12};
constexpr SPlaque kPressLock{"Back_30_reg_2", 38};
constexpr SPlaque kSpine{"Back_37_reg_1", 41};
// The rubies' board: the middle place and six around it 160 away, from the right counter-clockwise; a
// ruby sits amid the places of its triangle (tools/make_sample_scenes.py: B18_TRIANGLES, ruby_room).
constexpr int kRubyTriangles[6][3] = {{2, 0, 1}, {2, 3, 0}, {3, 4, 0}, {0, 4, 5}, {0, 5, 6}, {1, 0, 6}};

// The segment path's buttons: (radius, degrees) of buttons 1 to 16 on the board around (0, 40), widened
// by 1.25 and flattened by 0.78 (tools/make_sample_scenes.py: B17_BUTTONS, segment_path_level).
constexpr int kPathButtons[16][2] = {{200, 225}, {200, 135}, {200, 45},  {200, 315}, {60, 225},  {60, 135},
                                     {60, 45},   {60, 315},  {290, 0},   {290, 90},  {135, 270}, {135, 0},
                                     {135, 90},  {135, 180}, {290, 180}, {290, 270}};

class HallTourPlayerTest : public CHallTour
{
};

// The puzzles won by clicks: the press lock's buttons in the order its note teaches, the spine's
// vertebrae swung to the middle, the ropes pulled in the board's order, the stones set to the pattern
// their first click shows, the chips lit along their path, the disc's sectors swapped back, the
// differences of the two pictures found, the grapes pressed in the order their note tells.
TEST_F(HallTourPlayerTest, WinsTheClickingPuzzlesOfTheHallsBoard)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    VisitCloseUp(kPressLock,
                 [&]
                 {
                     // The note teaches the order; the buttons in it.
                     ClickEach({{0, 170}}, 800ms);
                     std::vector<std::array<int, 2>> buttons;
                     for (int b : CRegion_30_2::kCode)
                         buttons.push_back({-165 + 110 * b, 10});
                     ClickEach(buttons, 500ms);
                 });
    ASSERT_FALSE(HasFatalFailure());

    VisitCloseUp(kSpine,
                 [&]
                 {
                     // A click swings its vertebra and the one above a quarter on: the lowest and the
                     // highest, both at the right, bring all three to the middle and leave the right.
                     const int lowest[] = {76, -79, 30, 30}, highest[] = {81, 75, 30, 30};
                     SShot before, after;
                     ASSERT_TRUE(mX.Shot(before));
                     ClickEach({{lowest[0], lowest[1]}, {highest[0], highest[1]}}, 1500ms);
                     ASSERT_TRUE(mX.Shot(after));
                     for (const int* box : {lowest, highest})
                         EXPECT_GT(Difference(before, after, box), 0.3) << "a vertebra stays at the right";
                 });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kRopes, [&] { PlayTheRopes(); });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kStones,
          [&]
          {
              const auto stone = [](int s) {
                  return std::array<int, 2>{-250 + 100 * (s % 6), 60 - 150 * (s / 6)};
              };
              // The first click tells the pattern and turns its stone; the second turns it back.
              ClickEach({stone(1), stone(1)}, 800ms);
              std::vector<std::array<int, 2>> green;
              for (int s = 0; s < CLevel_08_MG::kStones; ++s)
                  if (CLevel_08_MG::kPattern[static_cast<std::size_t>(s)])
                      green.push_back(stone(s));
              ClickEach(green, 400ms);
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kChips, [&] { PlayTheChips(); });
    ASSERT_FALSE(HasFatalFailure());

    for (const SPlaque& disc : {kDisc, kSecondDisc})
    {
        Visit(disc, [&] { PlayTheDisc(); });
        ASSERT_FALSE(HasFatalFailure());
    }

    Visit(kPictures,
          [&]
          {
              // The differences, measured from the left picture's centre.
              const int spots[][2] = {{-170, 120}, {-90, 130}, {-10, 110}, {80, 125},  {165, 105},
                                      {-150, 40},  {-60, 55},  {30, 30},   {120, 50},  {180, 10},
                                      {-175, -60}, {-80, -45}, {15, -70},  {100, -50}, {170, -110}};
              std::vector<std::array<int, 2>> points;
              for (const auto& s : spots)
                  points.push_back({-240 + s[0], 30 + s[1]});
              ClickEach(points, 400ms);
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kGrapes,
          [&]
          {
              // The note, then grapes 1 3 4 7 9 of the bunch (rows of 4, 3, 2, 1).
              ClickEach({{330, 200}}, 1s);
              ClickEach({{-135, 180}, {45, 180}, {135, 180}, {90, 95}, {45, 10}}, 400ms);
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B10_MG", L"B32_MG2", L"B33_MG2", L"B39_MG"});
    CUserProfile player;
    ASSERT_TRUE(ReadProfile(player));
    EXPECT_EQ(player.LogicInfo.GetSimpleState(L"find", L"test_dont_win_game_b30r2"), 3) << "the press lock";
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The puzzles won by carrying, and two won by a long row of clicks: the magnet carried over the nail,
// the torn parchment's pieces carried one by one to their places (the piece on top of the pile first),
// the segment path drawn in one line, the cross lock's gear put in and its crosses turned back, the
// rubies' chips turned back.
TEST_F(HallTourPlayerTest, WinsTheCarryingPuzzlesThePathTheCrossLockAndTheRubiesOfTheHallsBoard)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kMagnet,
          [&]
          {
              Press(-300, -150);
              CarryTo(-300, -150, 250, -100, 12);
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kParchment,
          [&]
          {
              for (int k = CLevel_12_MG17::kPieces - 1; k >= 0; --k)
              {
                  const auto& from = CLevel_12_MG17::kScatter[static_cast<std::size_t>(k)];
                  const int x = static_cast<int>(std::lround(from[0])),
                            z = static_cast<int>(std::lround(from[1]));
                  const int toX = -250 + 100 * (k % 6), toZ = 150 - 100 * (k / 6);
                  Press(x, z);
                  CarryTo(x, z, toX, toZ, 8);
                  Press(toX, toZ);
                  std::this_thread::sleep_for(300ms);
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kSegmentPath,
          [&]
          {
              // One line through every segment, button to button.
              std::vector<std::array<int, 2>> presses;
              for (int k : CLevel_17_MG::kAutoSolve)
              {
                  const double r = kPathButtons[k - 1][0],
                               a = kPathButtons[k - 1][1] * 3.14159265358979 / 180.0;
                  presses.push_back({static_cast<int>(std::lround(1.25 * r * std::cos(a))),
                                     40 + static_cast<int>(std::lround(0.78 * r * std::sin(a)))});
              }
              ClickEach(presses, 300ms);
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kCrossLock,
          [&]
          {
              // The gear beside the lock goes into its middle; then each cross's gear turns the scramble
              // back, the last turn first.
              ClickEach({{-380, -250}}, 1500ms);
              std::vector<std::array<int, 2>> gears;
              for (int i = 5; i >= 0; --i)
                  gears.push_back({-160 + 160 * CLevel_27_MG1::kScramble[i], 20});
              ClickEach(gears, 1s);
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kRubies,
          [&]
          {
              const auto place = [](int s)
              {
                  if (s == 0)
                      return std::array<double, 2>{0.0, 20.0};
                  const double a = 3.14159265358979 / 3.0 * (s - 1);
                  return std::array<double, 2>{std::round(160.0 * std::cos(a)),
                                               20.0 + std::round(160.0 * std::sin(a))};
              };
              // Each ruby turns its triangle's chips back against the scramble's turns, the last first.
              std::vector<std::array<int, 2>> rubies;
              for (int i = 5; i >= 0; --i)
              {
                  double x = 0.0, z = 0.0;
                  for (int s : kRubyTriangles[CLevel_18_MG9::kScramble[i]])
                  {
                      x += place(s)[0] / 3.0;
                      z += place(s)[1] / 3.0;
                  }
                  rubies.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z))});
              }
              ClickEach(rubies, 1s);
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B12_MG17", L"B17_MG", L"B27_MG1", L"B18_MG9"});
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
