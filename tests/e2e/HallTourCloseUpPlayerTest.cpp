// The automated player's tour of the bonus hall, its second half: the ring picture and the mirrors
// (levels won from their plaques, back in the hall by their wins), then three close-ups over the hall:
// the snake figures, the chip row and the piano lock. The real executable on its own virtual X
// server, played with real mouse input; the moves come from each class's fixed start (its constants,
// searched where the way is not plain) and the sample's layout.
#include "src/puzzles/Level_36_MG.h"
#include "src/puzzles/Region_35_1.h"
#include "src/puzzles/Region_35_2.h"
#include "src/puzzles/Region_45_1.h"
#include "tests/e2e/HallTour.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <cmath>
#include <optional>
#include <regex>

namespace
{
using namespace merrow::test;

constexpr SPlaque kRingPicture{"Back_36_MG", 28};
constexpr SPlaque kMirrors{"Back_26_MG2", 17};
constexpr SPlaque kSnakes{"Back_35_reg_1", 39};
constexpr SPlaque kChipRow{"Back_35_reg_2", 40};
constexpr SPlaque kPiano{"Back_45_reg_1", 42};

// A close-up's own coordinates lie this far below the screen's (its frame opens 50 units up).
constexpr int kCloseUpRise = 50;

// The ring picture around (0, 10): each ring's radius; place p of a ring lies p steps clockwise from
// the top (tools/make_sample_scenes.py: B36_RINGS). The exchanges of places every start makes in each
// ring, in order; the class keeps them to itself, so the player knows them as it knows the picture.
constexpr int kRingRadius[CLevel_36_MG::kRings] = {200, 130, 62};
const std::vector<std::pair<int, int>> kRingScramble[CLevel_36_MG::kRings] = {
    {{0, 4}, {1, 6}, {2, 7}, {3, 5}}, {{0, 2}, {1, 5}, {3, 4}}, {{0, 1}, {1, 2}}};

// The mirrors' hit models, in the order of the mirrors file (tools/make_sample_scenes.py: B26_MIRRORS).
constexpr int kMirrorAt[][2] = {{-250, -250}, {-250, 150}, {250, 150}};
// The snake figures' four places on the ring (B35R1_PLACES), the chip row's buttons (chip_row_region)
// and the piano's first key and note (piano_lock_region), in the close-up's coordinates.
constexpr int kSnakePlace[CRegion_35_1::kPlaces][2] = {{-172, -8}, {-110, 110}, {-61, -13}, {58, -12}};
constexpr int kChipButton[CRegion_35_2::kButtons][2] = {{-80, -110}, {80, -110}};
constexpr int kPianoKey0[] = {-180, -50};
constexpr int kPianoKeyStep = 60;
constexpr int kPianoNote[] = {0, 120};

// The snake figures' shortest way home from the class's start: the places clicked in turn. A figure
// beside the free place crawls into it, the next place looked at first.
std::optional<std::vector<int>> SnakeWay()
{
    using State = std::array<int, CRegion_35_1::kPlaces>;
    constexpr int n = CRegion_35_1::kPlaces;
    const auto moves = [](const State& s)
    {
        std::vector<std::pair<int, State>> out;
        for (int p = 0; p < n; ++p)
            for (int to : {(p + 1) % n, (p + n - 1) % n})
                if (s[static_cast<std::size_t>(p)] >= 0 && s[static_cast<std::size_t>(to)] < 0)
                {
                    State next = s;
                    std::swap(next[static_cast<std::size_t>(p)], next[static_cast<std::size_t>(to)]);
                    out.emplace_back(p, next);
                    break;
                }
        return out;
    };
    const auto home = [](const State& s)
    {
        for (int f = 0; f < CRegion_35_1::kFigures; ++f)
            if (s[static_cast<std::size_t>(CRegion_35_1::kHomes[static_cast<std::size_t>(f)])] != f)
                return false;
        return true;
    };
    return SolveBreadthFirst(CRegion_35_1::kStart, home, moves);
}

// The chip row's shortest way from the class's start to every slot holding its kind: the buttons
// (0, 1) pressed in turn. A button's cycle carries each slot's chip to the next slot of the cycle.
std::optional<std::vector<int>> ChipWay()
{
    using State = std::vector<int>;
    State kinds(CRegion_35_2::kChipKinds.begin(), CRegion_35_2::kChipKinds.end());
    for (const auto& e : CRegion_35_2::kStartExchanges)
        std::swap(kinds[static_cast<std::size_t>(e[0])], kinds[static_cast<std::size_t>(e[1])]);
    const auto moves = [](const State& s)
    {
        std::vector<std::pair<int, State>> out;
        for (int b = 0; b < CRegion_35_2::kButtons; ++b)
        {
            const std::vector<int>& cycle = CRegion_35_2::kTurns[static_cast<std::size_t>(b)];
            State next = s;
            for (std::size_t i = 0; i < cycle.size(); ++i)
                next[static_cast<std::size_t>(cycle[(i + 1) % cycle.size()])] =
                    s[static_cast<std::size_t>(cycle[i])];
            out.emplace_back(b, next);
        }
        return out;
    };
    const State goal(CRegion_35_2::kSlotKinds.begin(), CRegion_35_2::kSlotKinds.end());
    return SolveBreadthFirst(
        kinds, [&](const State& s) { return s == goal; }, moves);
}

class HallTourCloseUpPlayerTest : public CHallTour
{
protected:
    // A click on a close-up's own point.
    void ClickCloseUp(int x, int z) { Click(x, z + kCloseUpRise); }

    // After a move: a moment for it to begin, then until the area holds still (or the time-out).
    void Rest(const int box[4], std::chrono::milliseconds atLeast)
    {
        std::this_thread::sleep_for(atLeast);
        WaitStill(box, 0.01, 250ms, 6s);
    }

    // The simple task's state in the profile the game saved last.
    int TaskState(const wchar_t* type, const wchar_t* name)
    {
        CUserProfile player;
        EXPECT_TRUE(ReadProfile(player));
        return player.LogicInfo.GetSimpleState(type, name);
    }

    // From the mirrors file of the sample: each mirror's start state and the state it wins in.
    static std::vector<std::pair<int, int>> MirrorStates()
    {
        const std::string text = ReadAll(fs::path(MERROW_SOURCE_DIR) / "data" / "sample" / "Data" /
                                         "Animation" / "a_b26_mg2_mirrors_info.xml");
        const std::regex mirror(R"re(<Mirror\b[^>]*\bState="(\d+)"[^>]*\bWinState="(\d+)")re");
        std::vector<std::pair<int, int>> states;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), mirror); it != std::sregex_iterator();
             ++it)
            states.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
        return states;
    }
};

// The two levels: the ring picture's parts traded back to their places ring by ring, each exchange
// waited out before the next; the mirrors turned back (a click turns one to its previous state) until
// each stands as the light needs it.
TEST_F(HallTourCloseUpPlayerTest, WinsTheRingPictureAndTheMirrors)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Visit(kRingPicture,
          [&]
          {
              const int picture[] = {0, 10, 460, 460};
              for (int r = 0; r < CLevel_36_MG::kRings; ++r)
              {
                  const int n = CLevel_36_MG::kCount[r];
                  std::vector<int> part(static_cast<std::size_t>(n));
                  for (int p = 0; p < n; ++p)
                      part[static_cast<std::size_t>(p)] = p;
                  for (const auto& [a, b] : kRingScramble[r])
                      std::swap(part[static_cast<std::size_t>(a)], part[static_cast<std::size_t>(b)]);
                  const auto place = [&](int p)
                  {
                      const double a = 1.5707963 - p * 6.2831853 / n;
                      return std::array<int, 2>{
                          static_cast<int>(std::lround(kRingRadius[r] * std::cos(a))),
                          static_cast<int>(std::lround(10 + kRingRadius[r] * std::sin(a)))};
                  };
                  // Each place in turn gets its own part from where that part lies.
                  for (int p = 0; p < n; ++p)
                  {
                      if (part[static_cast<std::size_t>(p)] == p)
                          continue;
                      const int from =
                          static_cast<int>(std::find(part.begin(), part.end(), p) - part.begin());
                      ClickEach({place(p), place(from)}, 400ms);
                      std::swap(part[static_cast<std::size_t>(p)], part[static_cast<std::size_t>(from)]);
                      Rest(picture, 600ms);
                  }
              }
          });
    ASSERT_FALSE(HasFatalFailure());

    Visit(kMirrors,
          [&]
          {
              const std::vector<std::pair<int, int>> states = MirrorStates();
              ASSERT_EQ(states.size(), std::size(kMirrorAt)) << "the mirrors file does not match the layout";
              for (std::size_t m = 0; m < states.size(); ++m)
                  for (int s = states[m].first; s != states[m].second; s = (s + 3) % 4)
                      ClickEach({{kMirrorAt[m][0], kMirrorAt[m][1]}}, 600ms);
          });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    ExpectWon({L"B36_MG"});
    EXPECT_EQ(TaskState(L"find", L"b26_mg2_fake_game_complete"), 1) << "the mirrors";
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The three close-ups: the snake figures crawled home along the shortest way a search over the ring
// finds; the chip row's buttons pressed along the shortest way a search over the chips' kinds finds,
// its buttons gone once it is solved; the piano's note taken, then its tune played.
TEST_F(HallTourCloseUpPlayerTest, WinsTheSnakesTheChipRowAndThePianoOverTheHall)
{
    EnterTheHall();
    ASSERT_FALSE(HasFatalFailure());

    VisitCloseUp(kSnakes,
                 [&]
                 {
                     const auto way = SnakeWay();
                     ASSERT_TRUE(way.has_value() && !way->empty());
                     const int ring[] = {-60, 50 + kCloseUpRise, 300, 320};
                     for (int p : *way)
                     {
                         ClickCloseUp(kSnakePlace[p][0], kSnakePlace[p][1]);
                         Rest(ring, 900ms);
                     }
                 });
    ASSERT_FALSE(HasFatalFailure());

    VisitCloseUp(kChipRow,
                 [&]
                 {
                     const auto way = ChipWay();
                     ASSERT_TRUE(way.has_value() && !way->empty());
                     SShot before, after;
                     ASSERT_TRUE(mX.Shot(before));
                     const int row[] = {0, 20 + kCloseUpRise, 440, 90};
                     for (int b : *way)
                     {
                         ClickCloseUp(kChipButton[b][0], kChipButton[b][1]);
                         Rest(row, 700ms);
                     }
                     // Solved, the row takes no more presses: its buttons are no longer drawn.
                     MoveTo(0, 20 + kCloseUpRise);
                     Rest(row, 500ms);
                     ASSERT_TRUE(mX.Shot(after));
                     for (const auto& at : kChipButton)
                     {
                         const int button[] = {at[0], at[1] + kCloseUpRise, 50, 30};
                         EXPECT_GT(Difference(before, after, button), 0.3)
                             << "a button of the chip row still shows";
                     }
                 });
    ASSERT_FALSE(HasFatalFailure());

    VisitCloseUp(kPiano,
                 [&]
                 {
                     // The note teaches the tune; then its keys, each sprung back before the next. The
                     // open lock no longer draws its keys; a press the game missed spoils the tune, and
                     // the row, reset by the next wrong key, hears the tune again.
                     ClickCloseUp(kPianoNote[0], kPianoNote[1]);
                     Settle();
                     SShot closed;
                     ASSERT_TRUE(mX.Shot(closed));
                     const int keys[] = {0, kPianoKey0[1] + kCloseUpRise, 380, 110};
                     const auto open = [&]
                     {
                         SShot now;
                         return mX.Shot(now) && Difference(closed, now, keys) > 0.5;
                     };
                     bool opened = false;
                     for (int attempt = 0; attempt < 3 && !opened; ++attempt)
                     {
                         for (int key : CRegion_45_1::kCode)
                         {
                             ClickCloseUp(kPianoKey0[0] + kPianoKeyStep * key, kPianoKey0[1]);
                             std::this_thread::sleep_for(600ms);
                         }
                         MoveTo(0, 150 + kCloseUpRise);
                         opened = WaitFor(open, 4s);
                     }
                     EXPECT_TRUE(opened) << "the piano's keys still show";
                     Settle();
                 });
    ASSERT_FALSE(HasFatalFailure());

    Quit();
    EXPECT_EQ(TaskState(L"find", L"B35R1CompleteMG"), 1) << "the snake figures";
    EXPECT_EQ(TaskState(L"find", L"test_dont_win_game_b45r1"), 3) << "the piano lock";
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
