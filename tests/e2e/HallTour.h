// The bonus hall's tour for the automated player: the hall entered from a profile whose main story is
// done, each puzzle entered by its plaque on the hall's board and left by its win (a level) or by its
// frame's close button (a close-up), with the moves of the puzzle played in between.
#pragma once

#include "engine/base/ByteIO.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/puzzles/Level_10_MG.h"
#include "src/puzzles/Level_5.h"
#include "tests/e2e/PlayerHarness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace merrow::test
{
// The main menu's Play, the play window's bonus button and its warning's Yes; the hall's cabinet.
constexpr int kPlayButton[] = {-300, -80};
constexpr int kBonusChapter[] = {-110, 0};
constexpr int kWarningYes[] = {-120, -80};
constexpr int kCabinet[] = {-300, 20, 140, 180};
const std::string kHallMarker = "Start level Back_10.xml";
// The whole design area, for waiting until a scene has faded in.
constexpr int kWholeArea[] = {0, 0, 1000, 700};

// A puzzle's place on the hall's board (tools/make_sample_scenes.py: HALL_SCENES, hall_plaque_place).
struct SPlaque
{
    const char* scene;
    int index;
    int X() const { return -450 + 90 * (index % 11); }
    int Z() const { return 340 - 40 * (index / 11); }
};
constexpr SPlaque kRopes{"Back_5", 3};
constexpr SPlaque kChips{"Back_10_MG", 8};
constexpr SPlaque kDisc{"Back_32_MG2", 21};
constexpr SPlaque kSecondDisc{"Back_33_MG2", 23};
// A close-up opens over the hall in its frame, 50 units up the screen; the frame's close button.
constexpr int kCloseUp[] = {0, 50, 400, 300};
constexpr int kCloseUpClose[] = {281, 252};

class CHallTour : public CPlayerHarness
{
protected:
    void SetUp() override
    {
        CPlayerHarness::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The profile a finished main story leaves: the bonus chapter open; a window of the screen's size.
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 1;
        player.BonusOpen = 1;
        player.StoryCompletions = 2;
        SaveProfile(player);
        std::ofstream(mUser / "game.ini") << "[Video]\nAntialising=0\nFullScreen=0\nWidth=1024\nHeight=768\n"
                                             "Wide=0\n\n[Game]\nPlayerName=Tester\n";
    }

    // The game started and the hall entered by the play window's bonus button, through its warning;
    // a player clicks again when a click came while a window was still opening.
    void EnterTheHall()
    {
        StartGame();
        ASSERT_FALSE(HasFatalFailure());
        const auto inHall = [&]
        { return Shown(kCabinet[0], kCabinet[1], kCabinet[2] / 2, kCabinet[3] / 2, IsPink, true); };
        bool entered = false;
        for (int attempt = 0; attempt < 4 && !entered; ++attempt)
        {
            Click(kPlayButton[0], kPlayButton[1]);
            for (const int* button : {kBonusChapter, kWarningYes})
            {
                std::this_thread::sleep_for(1200ms);
                Click(button[0], button[1]);
            }
            entered = WaitFor(inHall, 6s);
        }
        ASSERT_TRUE(entered) << ReadAll(mUser / "log.html");
        Settle();
    }

    // Waits until the scene just started has faded in and holds still but for its small effects (rain,
    // flames), and a moment more; a scene that never rests is given the time-out.
    void Settle()
    {
        std::this_thread::sleep_for(700ms);
        WaitStill(kWholeArea, 0.04, 300ms, 8s);
        std::this_thread::sleep_for(500ms);
    }
    // Waits until two screenshots gap apart differ in less than the share of the box (or the time-out).
    void WaitStill(const int box[4], double share, std::chrono::milliseconds gap,
                   std::chrono::milliseconds timeout)
    {
        WaitFor(
            [&]
            {
                SShot a, b;
                if (!mX.Shot(a))
                    return false;
                std::this_thread::sleep_for(gap);
                return mX.Shot(b) && Difference(a, b, box) < share;
            },
            timeout);
    }

    // From the hall: the plaque opens the puzzle, its moves are played, and its win starts the hall
    // again.
    void Visit(const SPlaque& plaque, const std::function<void()>& play)
    {
        SCOPED_TRACE(plaque.scene);
        const std::string marker = std::string("Start level ") + plaque.scene + ".xml";
        const int starts = LogCount(marker), hallVisits = LogCount(kHallMarker);
        const int at[] = {plaque.X(), plaque.Z()};
        ASSERT_TRUE(ClickUntilLogged(at, marker, starts + 1)) << ReadAll(mUser / "log.html");
        Settle();
        play();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return LogCount(kHallMarker) > hallVisits; }, 30s))
            << plaque.scene << " is not won";
        Settle();
    }

    // From the hall: the plaque opens the close-up over it (the hall no longer shows there), its moves
    // are played, and its frame's close button leaves it (the hall shows there again).
    void VisitCloseUp(const SPlaque& plaque, const std::function<void()>& play)
    {
        SCOPED_TRACE(plaque.scene);
        SShot hall;
        ASSERT_TRUE(mX.Shot(hall));
        const auto hallShows = [&](bool shows)
        {
            SShot now;
            return mX.Shot(now) && (Difference(hall, now, kCloseUp) < 0.05) == shows;
        };
        ASSERT_TRUE(ClickUntil(plaque.X(), plaque.Z(), [&] { return hallShows(false); }))
            << plaque.scene << " does not open";
        Settle();
        play();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ClickUntil(kCloseUpClose[0], kCloseUpClose[1], [&] { return hallShows(true); }))
            << plaque.scene << " does not close";
        Settle();
    }

    // Clicks one after another, a pause after each for what it sets going.
    void ClickEach(const std::vector<std::array<int, 2>>& points, std::chrono::milliseconds pause)
    {
        for (const auto& p : points)
        {
            Click(p[0], p[1]);
            std::this_thread::sleep_for(pause);
        }
    }

    // The pointer carried in steps, each seen by the game before the next.
    void CarryTo(int x, int z, int toX, int toZ, int steps)
    {
        for (int i = 1; i <= steps; ++i)
        {
            MoveTo(x + (toX - x) * i / steps, z + (toZ - z) * i / steps);
            std::this_thread::sleep_for(60ms);
        }
        std::this_thread::sleep_for(200ms);
    }

    // The ropes pulled in the board's order.
    void PlayTheRopes()
    {
        for (int r : CLevel_5::kOrder)
        {
            Click(-160 + 80 * r, 130);
            std::this_thread::sleep_for(1s);
        }
    }
    // The chips lit along their path.
    void PlayTheChips()
    {
        std::vector<std::array<int, 2>> path;
        for (const auto& [column, row] : CLevel_10_MG::kSolution)
            path.push_back({-200 + 100 * column, 200 - 100 * row});
        ClickEach(path, 300ms);
    }
    // A disc of eighteen sectors: the start's swaps undone pair by pair; sector p lies p eighteenths of
    // a turn clockwise from the top of the ring around (0, 10).
    void PlayTheDisc()
    {
        const std::pair<int, int> scramble[] = {{0, 9},   {2, 5},   {14, 3}, {6, 1}, {8, 11},
                                                {10, 13}, {12, 17}, {4, 15}, {16, 7}};
        std::vector<std::array<int, 2>> sectors;
        for (const auto& [i, j] : scramble)
            for (int p : {i, j})
            {
                const double phi = 1.5707964 - p * 0.34906587;
                sectors.push_back({static_cast<int>(std::lround(170.0 * std::cos(phi))),
                                   static_cast<int>(std::lround(10.0 + 170.0 * std::sin(phi)))});
            }
        ClickEach(sectors, 400ms);
    }

    // After the game's end: every key is among the won puzzles of the saved profile.
    void ExpectWon(std::initializer_list<const wchar_t*> keys)
    {
        CUserProfile player;
        ASSERT_TRUE(ReadProfile(player));
        for (const wchar_t* key : keys)
            EXPECT_NE(std::find(player.CompletedMiniGames.begin(), player.CompletedMiniGames.end(), key),
                      player.CompletedMiniGames.end())
                << "not recorded as won";
    }
};
} // namespace merrow::test
