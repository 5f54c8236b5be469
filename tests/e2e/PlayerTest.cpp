// The automated player: the real executable on its own virtual X server, played with real mouse
// clicks as a player would. It enters the story from the main menu, follows the first room's tutorial
// (the man, the cupboard's close-up with its latch, key, diary and suitcase), takes the key (a click on
// the rag before that is refused by the room's script), gathers the vase's pieces, finds the coin in the
// cupboard's close-up, walks through the portal to the second room, opens the locked door with the key,
// walks back and finds the first room as it left it, travels to the second room by the map, quits and
// starts again in the second room with the door open, plays the hidden-object scene, wins the memory game
// of the tile board pair by pair, skips the letter's clip and ends the main story with the last task and
// its closing clip. A second test plays the bonus chapter: its hall, its hidden-object scene with its
// strip part and its closing clip. What the screen shows is read from screenshots of the X server; the
// task state from the saved profile file.
#include "engine/base/ByteIO.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/puzzles/Level_2_MG.h"
#include "tests/e2e/PlayerHarness.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>

namespace
{
using namespace merrow::test;

// The main menu's Play, and the play window's main-story and bonus-chapter buttons, the warning's Yes.
constexpr int kPlayButton[] = {-300, -80};
constexpr int kMainStory[] = {-110, 60};
constexpr int kBonusChapter[] = {-110, 0};
constexpr int kWarningYes[] = {-120, -80};
// The panel's hint button.
constexpr int kHint[] = {431, -331};
// The lower middle of the hall's hearth, where its flame burns.
constexpr int kHearthFlame[] = {20, -170, 24, 24};
// The panel's map button, an empty stretch of the map's parchment and the second room's place on the map
// (tools/make_sample_art.py).
constexpr int kMapButton[] = {-414, -331};
constexpr int kMapProbe[] = {0, 250, 200, 60};
constexpr int kMapBack2[] = {220, 110};
// The first room's flickering lamp (tools/make_sample_scenes.py).
constexpr int kRoomLamp[] = {250, 300, 40, 60};
// The first room's light shaft with its dust, the clouds in its window's left pane (clear of the
// shaft) and the glints on a fleck; the second room's stream; the hall's brazier and the rain
// past its window.
constexpr int kShaftDust[] = {-325, 150, 80, 200};
constexpr int kClouds[] = {-445, 280, 110, 130};
// The fleck's glints are born at random on 21 points over the chest: the box holds them all.
constexpr int kFleck[] = {-200, -150, 150, 70};
constexpr int kStream[] = {-180, 160, 24, 200};
constexpr int kBrazier[] = {470, -170, 24, 24};
constexpr int kHallRain[] = {320, 120, 300, 200};
constexpr int kPerch[] = {150, -60, 80, 60};
// The difficulty choice's Casual button and the orange face left of its caption, and the first room's
// cupboard door that the tutorial's first message points at.
constexpr int kCasual[] = {-126, -86};
constexpr int kCasualFace[] = {-200, -80, 30, 10};
constexpr int kCupboardDoor[] = {80, -100, 50, 70};

// Where a tutorial message points (its class's point: x, z, the side its window stands on and its
// vertical value).
struct STutorialMessage
{
    const char* name;
    int x, z, side, vertical;
};

class PlayerTest : public CPlayerHarness
{
protected:
    // The share of each tutorial message's slate when it was seen.
    std::map<std::string, double> mMessageShares;

    void SetUp() override
    {
        CPlayerHarness::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The player's profile, as the profile screens would have left it, and a window of the
        // screen's size.
        fs::create_directories(mUser);
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 1;
        SaveProfile(player);
        std::ofstream(mUser / "game.ini") << "[Video]\nAntialising=0\nFullScreen=0\nWidth=1024\nHeight=768\n"
                                             "Wide=0\n\n[Game]\nPlayerName=Tester\n";
    }

    // Play, then a button of the play window (and of the window it opens), until the story is
    // entered: a player clicks again when a click came while a window was still opening.
    bool EnterStory(std::initializer_list<const int*> buttons, const std::function<bool()>& entered)
    {
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            Click(kPlayButton[0], kPlayButton[1]);
            for (const int* button : buttons)
            {
                std::this_thread::sleep_for(1200ms);
                Click(button[0], button[1]);
            }
            if (WaitFor(entered, 6s))
                return true;
        }
        return false;
    }

    // The panel's hint button: sparkles gather in the box around what it points at once the hint's
    // flight has got there (a few seconds on a loaded machine).
    bool PressHint(const int around[4])
    {
        SShot before;
        if (!mX.Shot(before))
            return false;
        const auto sparkles = [&]
        {
            SShot now;
            return mX.Shot(now) && Difference(before, now, around) > 0.005;
        };
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            Click(kHint[0], kHint[1]);
            if (WaitFor(sparkles, 10s))
                return true;
        }
        return false;
    }

    // A new profile is asked for its difficulty in the first room, over the dimmed room: Casual,
    // which keeps the tutorial's messages on.
    void ChooseCasual()
    {
        constexpr auto isButton =
            +[](SRgb c) { return c.r > 160 && c.g > 100 && c.g < 170 && c.b > 40 && c.b < 110; };
        ASSERT_TRUE(
            WaitShown(kCasualFace[0], kCasualFace[1], kCasualFace[2], kCasualFace[3], isButton, true, 20s))
            << "no difficulty choice in the first room" << ReadAll(mUser / "log.html");
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(ClickUntilShown(kCasual, kCasualFace, isButton, false))
            << "Casual does not close the choice";
    }

    // The first room's tutorial messages followed (below).
    void FollowTheFirstRoomsTutorial();
    // The tutorial's other messages of the main story, each seen, followed and seen to go (below):
    // the man of the first room, the open cupboard, the steps of its close-up, the chart's close-up
    // of the second room.
    void LookAtTheMan();
    void SeeTheCupboardsMessage();
    void FollowTheCloseUpsTutorial();
    void FollowTheChartsMessage();
    void ExpectTheFirstRoomsTutorialDone(const CUserProfile& saved)
    {
        EXPECT_EQ(SimpleState(saved, L"lupa", L"B1Man"), 3);
        EXPECT_EQ(SimpleState(saved, L"mouse", L"B1Door"), 3);
        EXPECT_EQ(SimpleState(saved, L"mouse", L"B1Klatch"), 3);
        EXPECT_EQ(SimpleState(saved, L"find", L"B1KluchChemodana"), 3);
        EXPECT_EQ(SimpleState(saved, L"push", L"B1KluchChemodana"), 3) << "the suitcase is not opened";
    }
    // Whether a tutorial message's window shows (or no longer does): its slate panel fills the middle
    // of the window, which stands beside the point past the arrow, right of it for side 0, above it
    // for vertical 8. The first sight is saved as the message's screenshot.
    ::testing::AssertionResult MessageShown(const STutorialMessage& m, bool shown,
                                            std::chrono::milliseconds timeout = 10s)
    {
        const auto slate = +[](SRgb c) {
            return c.b > c.r + 15 && c.r >= 25 && c.r <= 90 && c.g >= 40 && c.g <= 110 && c.b >= 50 &&
                   c.b <= 125;
        };
        const int x = m.x + (m.side == 0 ? 190 : -190), z = m.z + (m.vertical == 0 ? -85 : 85);
        double share = 0.0;
        const bool seen = WaitFor(
            [&]
            {
                SShot shot;
                if (!mX.Shot(shot))
                    return false;
                share = Share(shot, x, z, 160, 50, slate);
                // Gone: the slate no longer there, or (over a close-up whose own picture lies there) less
                // than half of what the message showed.
                const auto was = mMessageShares.find(m.name);
                return shown ? share > 0.4
                             : share < 0.05 || (was != mMessageShares.end() && share < was->second / 2.0);
            },
            timeout);
        if (seen && shown)
        {
            mMessageShares[m.name] = share;
            mX.Run("import -window root png:" + (mUser / (std::string(m.name) + ".png")).string());
        }
        if (seen)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << m.name << (shown ? " not shown" : " still shown") << ": "
                                             << share << " of the window's middle at " << x << ", " << z;
    }

    // A received item shows in the item window, a slate panel that rises over the room; its OK button
    // closes it.
    void CloseTheItemWindow()
    {
        static constexpr int kWindow[] = {120, 150, 60, 40};
        static constexpr int kOk[] = {0, -16};
        constexpr auto isSlate = +[](SRgb c) { return c.b > c.r + 20 && c.g > c.r + 10 && c.b < 150; };
        ASSERT_TRUE(WaitShown(kWindow[0], kWindow[1], kWindow[2] / 2, kWindow[3] / 2, isSlate, true, 5s))
            << "no item window";
        // It grows in for a quarter of a second and waits for the click.
        std::this_thread::sleep_for(800ms);
        EXPECT_TRUE(Probe("PredmetMenu", kWindow, isSlate));
        EXPECT_TRUE(ClickUntilShown(kOk, kWindow, isSlate, false)) << "the item window stays";
    }

    // A scripted moment in the letterbox: black bars come in at the screen's top and bottom edges,
    // stay a few seconds and go.
    void SeeTheLetterbox()
    {
        static constexpr int kTopEdge[] = {0, 360, 600, 30};
        static constexpr int kBottomEdge[] = {0, -365, 600, 30};
        const auto black = [](SRgb c) { return std::max({c.r, c.g, c.b}) < 16; };
        ASSERT_TRUE(WaitShown(kTopEdge[0], kTopEdge[1], kTopEdge[2] / 2, kTopEdge[3] / 2, black, true, 5s))
            << "no letterbox";
        EXPECT_TRUE(Probe("letterbox top", kTopEdge, black));
        EXPECT_TRUE(Probe("letterbox bottom", kBottomEdge, black));
        EXPECT_TRUE(WaitShown(kTopEdge[0], kTopEdge[1], kTopEdge[2] / 2, kTopEdge[3] / 2, black, false, 10s))
            << "the letterbox stays";
        EXPECT_TRUE(WaitShown(kBottomEdge[0], kBottomEdge[1], kBottomEdge[2] / 2, kBottomEdge[3] / 2, black,
                              false, 2s));
    }

    // The first room's effects are drawn: its flickering lamp shows yellow at either of its levels.
    void SeeTheFirstRoomsEffects()
    {
        EXPECT_TRUE(Probe("Back_1 lamp", kRoomLamp, IsYellow)) << ReadAll(mUser / "log.html");
        EXPECT_TRUE(Moves(kShaftDust, 0.005, 3s)) << "no dust drifts in the light shaft";
        // The glints come and go at random, every 0.9 s of game time: a few seconds show some, more
        // on a loaded machine whose slow frames slow the game's clock.
        EXPECT_TRUE(Moves(kFleck, 0.002, 20s)) << "no glint on the fleck";
        // The sky behind the clouds is blue: a cloud over it is whiter. They are born at random and
        // the wind carries them left, through the pane clear of the shaft.
        const auto white = [](SRgb c) { return c.r > 150 && c.b - c.r < 55; };
        const auto clouds = [&]
        {
            SShot shot;
            return mX.Shot(shot) && Share(shot, kClouds[0], kClouds[1], kClouds[2], kClouds[3], white) > 0.03;
        };
        EXPECT_TRUE(WaitFor(clouds, 15s)) << "no clouds";
    }
    // The second room's stream runs: light blue, moving.
    void SeeTheSecondRoomsStream()
    {
        const auto water = [](SRgb c) { return c.b > 200 && c.r < 200; };
        EXPECT_TRUE(Probe("Back_2 stream", kStream, water));
        EXPECT_TRUE(Moves(kStream, 0.05, 3s)) << "the stream stands still";
        // The lantern's texture loop turns its coloured panes.
        static constexpr int kLantern[] = {260, -80, 40, 40};
        EXPECT_TRUE(Moves(kLantern, 0.3, 3s)) << "the lantern's panes stand still";
    }

    // Takes an inventory item onto the cursor: the cursor at the screen's bottom edge raises the
    // panel, then a click on the item's slot.
    void TakeFromStrip(int slot)
    {
        const int x = -246 + 82 * slot;
        MoveTo(x, -378);
        std::this_thread::sleep_for(600ms);
        Click(x, -340);
    }

    // Waits until the saved profile shows what the test asks; the last profile read is in mSaved.
    bool WaitProfile(const std::function<bool(const CUserProfile&)>& done, std::chrono::milliseconds timeout)
    {
        return WaitFor([&] { return ReadProfile(mSaved) && done(mSaved); }, timeout);
    }
    bool WaitLastBack(const std::wstring& scene)
    {
        return WaitProfile([&](const CUserProfile& p) { return p.LogicInfo.LastBack == scene; }, 10s);
    }

    // Enters a hidden-object scene by its entry in the room: the scene is saved as the last one,
    // opened as a hidden-object scene, and its first piece shows.
    void EnterHiddenObjectScene(const int entry[4], const std::wstring& scene,
                                const std::array<int, 2>& first, const std::string& probe)
    {
        ASSERT_TRUE(ClickUntil(entry[0], entry[1],
                               [&] { return ReadProfile(mSaved) && mSaved.LogicInfo.LastBack == scene; }))
            << ReadAll(mUser / "log.html");
        EXPECT_EQ(mSaved.LogicInfo.HogFlag, 1) << "opened as a hidden-object scene";
        ASSERT_TRUE(WaitShown(first[0], first[1], kPiece[0] / 2, kPiece[1] / 2, IsPink, true, 20s));
        std::this_thread::sleep_for(1s);
        const int box[4] = {first[0], first[1], kPiece[0], kPiece[1]};
        EXPECT_TRUE(Probe(probe, box, IsPink));
    }
    // The hall's hearth burns: a screenshot shows flame colours in its lower middle, where the
    // backdrop is a dark violet.
    void ProbeHallFire()
    {
        const auto flame = [](SRgb c) { return c.r > 120 && c.r > c.b + 50 && c.r >= c.g; };
        EXPECT_TRUE(WaitShown(kHearthFlame[0], kHearthFlame[1], kHearthFlame[2] / 2, kHearthFlame[3] / 2,
                              flame, true, 5s));
        EXPECT_TRUE(Probe("Back_10_fire", kHearthFlame, flame));
        EXPECT_TRUE(WaitShown(kBrazier[0], kBrazier[1], kBrazier[2] / 2, kBrazier[3] / 2, flame, true, 5s))
            << "the brazier does not burn";
        EXPECT_TRUE(Moves(kHallRain, 0.005, 3s)) << "no rain falls past the window";
        // The perched bird's animation list plays its flight at once when the bird is clicked.
        Click(kPerch[0], kPerch[1]);
        EXPECT_TRUE(Moves(kPerch, 0.01, 3s)) << "the perched bird does not fly";
    }
    // The hall's plaque opens the balance scales: the weights 2, 5, 10 and 20 and the stones 02, 04,
    // 08 and 10 (where tools/make_sample_scenes.py puts them) make 37 a pan, and once the beam has
    // settled the win returns to the hall.
    void BalanceTheScales()
    {
        const int plaque[] = {360, 260};
        const int hallVisits = LogCount("Start level Back_10.xml");
        ASSERT_TRUE(ClickUntilLogged(plaque, "Start level Back_41_MG25.xml", 1))
            << ReadAll(mUser / "log.html");
        std::this_thread::sleep_for(1500ms);
        for (int x : {-416, -328, -284, -196, 198, 266, 402, 470})
        {
            Click(x, -250);
            std::this_thread::sleep_for(400ms);
        }
        EXPECT_TRUE(WaitFor([&] { return LogCount("Start level Back_10.xml") > hallVisits; }, 30s))
            << "the balanced scales do not return to the hall";
        std::this_thread::sleep_for(1s);
    }
    // The lift hall from the hall's board: the left lift called (its cab's clip plays in the door's
    // window), ridden up under its full-view clip, and the ride's way back to the hall.
    void RideTheLift()
    {
        const int plaque[] = {0, 340};
        const int window[] = {-200, 260, 100, 70};
        const int hallVisits = LogCount("Start level Back_10.xml");
        ASSERT_TRUE(ClickUntilLogged(plaque, "Start level Back_7.xml", 1)) << ReadAll(mUser / "log.html");
        std::this_thread::sleep_for(1500ms);
        Click(-60, 20);
        EXPECT_TRUE(Moves(window, 0.05, 2s)) << "the called cab does not show in the window";
        std::this_thread::sleep_for(2500ms);
        Click(-200, 20);
        std::this_thread::sleep_for(800ms);
        EXPECT_TRUE(WaitFor([&] { return LogCount("Start level Back_10.xml") > hallVisits; }, 15s))
            << "the ride does not return to the hall";
        std::this_thread::sleep_for(1s);
    }
    // The note sliders from the hall's board: every coin dragged to its note (first pushed past the top
    // of its string and off it, so the game warps the pointer back onto the string and the next moves
    // must still land where they are sent), the lever pulled, and the win's way back to the hall.
    void PlayTheNoteSliders()
    {
        ASSERT_TRUE(ClickUntil(
            -450, 340, [&] { return ReadProfile(mSaved) && mSaved.LogicInfo.LastBack == L"Back_2_MG.xml"; }))
            << ReadAll(mUser / "log.html");
        ASSERT_TRUE(WaitShown(-250, -175, 16, 16, IsYellow, true, 20s)) << "the first coin does not show";
        std::this_thread::sleep_for(1s);
        for (int i = 0; i < CLevel_2_MG::kNotes; ++i)
        {
            const auto level = [](int k)
            { return static_cast<int>(CLevel_2_MG::kLevelZ[static_cast<std::size_t>(k - 1)]); };
            const int x = -250 + 100 * i;
            MoveTo(x, level(CLevel_2_MG::kStartLevels[static_cast<std::size_t>(i)]));
            std::this_thread::sleep_for(150ms);
            mX.Run(mXdotool + " mousedown 1");
            std::this_thread::sleep_for(150ms);
            for (int z : {60, 120})
            {
                MoveTo(x + 40, z);
                std::this_thread::sleep_for(150ms);
            }
            MoveTo(x, level(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)]));
            std::this_thread::sleep_for(200ms);
            mX.Run(mXdotool + " mouseup 1");
            std::this_thread::sleep_for(600ms);
        }
        // The lever: the playback finds every note right and the win returns to the hall.
        EXPECT_TRUE(ClickUntil(
            420, -60, [&] { return ReadProfile(mSaved) && mSaved.LogicInfo.LastBack == L"Back_10.xml"; }))
            << "the note sliders are not won";
        const auto& won = mSaved.CompletedMiniGames;
        EXPECT_EQ(std::count(won.begin(), won.end(), L"B2_MG"), 1);
        std::this_thread::sleep_for(1s);
    }
    // Finds every piece of the list, until the list is done and play is back in the room.
    void FindEveryPiece(const std::wstring& room, const std::vector<std::array<int, 2>>& pieces)
    {
        FindPiecesUntil([&] { return ReadProfile(mSaved) && mSaved.LogicInfo.LastBack == room; }, pieces);
    }

    // The hidden-object scene of the hall after its list: the weight and the padlock of the panel's
    // strip used on the scales and the hasp (below).
    void UseTheStripsItems();
    // Opens the map by the panel's map button and travels to the second room by a click on its place.
    // The map's first opening shows its tutorial hint, which the first click closes.
    void TravelToBack2ByMap()
    {
        ASSERT_TRUE(ClickUntilShown(kMapButton, kMapProbe, IsLight, true)) << ReadAll(mUser / "log.html");
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(Probe("Map", kMapProbe, IsLight));
        ASSERT_TRUE(ClickUntilLogged(kMapBack2, kBack2Marker, 2)) << ReadAll(mUser / "log.html");
    }

    int SimpleState(const CUserProfile& p, const wchar_t* kind, const wchar_t* name) const
    {
        return p.LogicInfo.GetSimpleState(kind, name);
    }

    // The first room's scroll is a collectible: the click takes it and opens it in the scroll viewer,
    // which holds the story until a click sends it away; then the panel's plate with the count slides
    // in from the left edge, stays a few seconds and leaves by itself.
    void CollectTheScroll()
    {
        static constexpr int kScroll[] = {-430, 40, 20, 15};
        // The plate's lower half, clear of the moth's path and the count.
        static constexpr int kPlate[] = {-362, 163, 200, 26};
        constexpr auto isSand = +[](SRgb c) { return c.r > 180 && c.g > 150 && c.b > 90 && c.r > c.b + 45; };
        ASSERT_TRUE(WaitShown(kScroll[0], kScroll[1], kScroll[2], kScroll[3], IsLight, true, 1s));
        EXPECT_TRUE(Shown(kPlate[0], kPlate[1], kPlate[2], kPlate[3], isSand, false))
            << "a plate before the scroll";
        EXPECT_TRUE(ClickUntilShown(kScroll, kScroll, IsLight, false)) << "the scroll stays";
        std::this_thread::sleep_for(1s);
        static constexpr int kAside[] = {0, -100};
        EXPECT_TRUE(ClickUntilShown(kAside, kPlate, isSand, true)) << "no plate";
        EXPECT_TRUE(Probe("Plate", kPlate, isSand));
        EXPECT_TRUE(WaitShown(kPlate[0], kPlate[1], kPlate[2], kPlate[3], isSand, false, 6s))
            << "the plate stays";
    }

    // The lockbox of the second room opens the combination lock; the player does not know its code
    // yet and closes it again by its frame's button.
    void LookAtTheLock()
    {
        static constexpr int kLockbox[] = {-160, -230, 70, 50};
        // The open region stands 50 units up the screen: its dark green display, its frame's close button.
        static constexpr int kDisplay[] = {0, 180, 200, 40};
        static constexpr int kClose[] = {281, 252};
        constexpr auto isDisplay =
            +[](SRgb c) { return c.r < 80 && c.g < 90 && c.g >= c.r + 4 && c.g >= c.b + 4; };
        ASSERT_TRUE(ClickUntilShown(kLockbox, kDisplay, isDisplay, true)) << "the lockbox opens no lock";
        EXPECT_TRUE(Probe("Back_55_reg_2", kDisplay, isDisplay));
        EXPECT_TRUE(ClickUntilShown(kClose, kDisplay, isDisplay, false)) << "the lock does not close";
    }

    // Opened again, the lock takes the panel's skip once it has charged (a minute of play without a
    // difficulty): the gem shows, and taking it finishes the lock, which closes by itself.
    void SkipTheLock()
    {
        static constexpr int kLockbox[] = {-160, -230};
        static constexpr int kDisplay[] = {0, 180, 200, 40};
        static constexpr int kGem[] = {210, -70, 30, 30};
        constexpr auto isDisplay =
            +[](SRgb c) { return c.r < 80 && c.g < 90 && c.g >= c.r + 4 && c.g >= c.b + 4; };
        constexpr auto isGem = +[](SRgb c) { return c.b > 150 && c.g > 120 && c.r < 120; };
        ASSERT_TRUE(ClickUntilShown(kLockbox, kDisplay, isDisplay, true)) << "the lockbox opens no lock";
        const auto gemShown = [&] { return Shown(kGem[0], kGem[1], kGem[2], kGem[3], isGem, true); };
        ASSERT_FALSE(gemShown()) << "the gem shows before the lock is open";
        const auto skipped = [&]
        {
            Click(kHint[0], kHint[1]);
            return WaitFor(gemShown, 1s);
        };
        ASSERT_TRUE(WaitFor(skipped, 150s)) << "the charged skip does not open the lock";
        // (the probe looks at the middle half of its box: the gem is a ring)
        static constexpr int kGemProbe[] = {kGem[0], kGem[1], 2 * kGem[2], 2 * kGem[3]};
        EXPECT_TRUE(Probe("Back_55_reg_2 skipped", kGemProbe, isGem));
        EXPECT_TRUE(ClickUntilShown(kGem, kGem, isGem, false)) << "the gem is not taken";
        EXPECT_TRUE(WaitShown(kDisplay[0], kDisplay[1], kDisplay[2], kDisplay[3], isDisplay, false, 5s))
            << "the finished lock stays open";
    }

    // The first visit to the second room opens with a character dialog: the letterbox bars cover
    // the screen's edges, the subtitles stand on the lower bar, and once the dialog has ended the
    // bars go and the panel is back.
    void SitThroughDialog()
    {
        static constexpr int kTopBand[] = {-150, 350, 500, 40};
        static constexpr int kSubtitle[] = {0, -329, 640, 30};
        const auto black = [](SRgb c) { return std::max({c.r, c.g, c.b}) < 16; };
        ASSERT_TRUE(WaitShown(kTopBand[0], kTopBand[1], kTopBand[2] / 2, kTopBand[3] / 2, black, true, 5s))
            << "no letterbox";
        const auto subtitle = [&]
        {
            SShot shot;
            return mX.Shot(shot) && Share(shot, kSubtitle[0], kSubtitle[1], kSubtitle[2] / 2,
                                          kSubtitle[3] / 2, IsLight) > 0.01;
        };
        EXPECT_TRUE(WaitFor(subtitle, 4s)) << "no subtitle on the lower bar";
        EXPECT_TRUE(Probe("dialog letterbox", kTopBand, black));
        EXPECT_TRUE(WaitShown(kTopBand[0], kTopBand[1], kTopBand[2] / 2, kTopBand[3] / 2, black, false, 12s))
            << "the dialog does not end";
        std::this_thread::sleep_for(500ms);
    }

    // The hidden-object scene's tutorial: the list, the red word, the knife found and used (below).
    void FollowTheHiddenObjectTutorial();
    // The diary, the scroll collection and the guide opened from the panel and paged (below).
    void ReadTheBooks();
    // The tile board of the second room leads to the memory game, won pair by pair (below).
    void PlayTheMemoryGame();

    CUserProfile mSaved;
};

// Design points of the sample's rooms (tools/make_sample_scenes.py).
constexpr int kKey[] = {-260, -250, 60, 30};
constexpr int kRag[] = {150, -300, 80, 50};
constexpr int kVase[][4] = {{-420, -120, 50, 40}, {300, 200, 50, 40}, {60, -180, 50, 40}};
constexpr int kCandle[] = {420, -270, 12, 30};
constexpr int kMirror[] = {-60, 40, 60, 40};
constexpr int kPortalBack2[] = {370, 60};
constexpr int kPortalBack1[] = {0, -289};
constexpr int kNote[] = {330, -250, 60, 44};
constexpr int kKeyCore[] = {-260, -250, 30, 15};
constexpr int kSea[] = {0, 330, 200, 40};
constexpr int kDoor[] = {-40, 110, 40, 40};
// The open cupboard that leads to the close-up region, which is drawn 50 units up the screen.
constexpr int kCupboard[] = {80, -100, 44, 64};
constexpr int kCoin[] = {110, -40, 20, 20};
constexpr int kLetters[] = {-175, 90, 50, 50};
constexpr int kRegionClose[] = {290, 250};
// The hidden-object scenes and their entries; the clip overlay's skip button.
constexpr int kShelf[] = {-150, 0, 110, 60};
constexpr int kBox[] = {340, -140, 90, 70};
constexpr int kKnife[] = {-260, 90, 80, 22};
// Its pieces: the button (the third) is the list's tutorial piece, the thimble (the fifth) lies in the box.
const std::vector<std::array<int, 2>> kCardPieces = {{-420, 250}, {-120, 280},  {-270, 270},  {240, 270},
                                                     {340, -140}, {-430, 40},   {30, 250},    {-60, 80},
                                                     {150, 90},   {-380, -150}, {-150, -200}, {80, -180}};
constexpr int kSkip[] = {400, 356};
constexpr int kGreenBar[] = {0, 200, 40, 40};
constexpr int kClipMiddle[] = {0, 150, 300, 100};
// The bonus chapter's hall and its hidden-object scene.
constexpr int kCabinet[] = {-300, 20, 140, 180};
constexpr int kLamp[] = {260, -200, 50, 70};
// Where the tutorial's messages stand in the scene: the one over the weight's place on the strip, the
// one beside the scales (clear of the scene's entries).
constexpr int kStripMessage[] = {-52, -180, 240, 100};
constexpr int kUseMessage[] = {-150, 210, 240, 150};

// The panel's diary, scroll and guide buttons; the diary's arrows, close button and seals; the
// collection's first slots and its way back; the guide's first chapter, its next page, the first
// thumbnail and the page behind it, its close button (tools/make_sample_art.py).
constexpr int kDiaryButton[] = {-452, -331};
constexpr int kScrollsButton[] = {-471, -365};
constexpr int kGuideButton[] = {477, -331};
constexpr int kDiaryLeft[] = {-360, -226};
constexpr int kDiaryClose[] = {380, 230};
constexpr int kSeal[] = {205, 80, 160, 110};
constexpr int kDiaryPaper[] = {205, -180, 120, 30};
constexpr int kSlot1[] = {-320, 170, 60, 90};
constexpr int kSlot2[] = {-160, 170};
constexpr int kSlot3[] = {0, 170, 60, 90};
constexpr int kScrollPicture[] = {-130, 60, 60, 60};
constexpr int kWayBack[] = {0, -289};
constexpr int kGuideChapter0[] = {0, 170};
constexpr int kGuideNext[] = {100, -250};
constexpr int kGuideClose[] = {-300, -250};
constexpr int kGuidePaper[] = {250, -150, 120, 60};
constexpr int kGuideThumb1[] = {160, 150, 100, 70};

// The memory game Back_24_MG11 and the tile board of Back_2 that leads to it: the tiles row by row,
// six a row from the top left (MG11_LAYOUT of tools/make_sample_scenes.py; the start is fixed).
constexpr int kTileBoard[] = {-400, -170, 90, 70};
const char* const kMemoryLayout[] = {"A1", "B5",  "A7", "B2",  "A10", "B12", "B8", "A3",
                                     "B1", "A12", "B6", "A4",  "A9",  "B10", "A5", "B3",
                                     "A2", "B11", "B4", "A11", "B7",  "A6",  "B9", "A8"};
const std::string kMemoryMarker = "Start level Back_24_MG11.xml";
// The tutorial's man of the first room; in the cupboard's close-up its latch (and the suitcase key
// under it) and the suitcase; the chart of the second room and the green coast on
// it in its close-up (tools/make_sample_scenes.py).
constexpr int kMan[] = {-215, -30, 44, 100};
constexpr int kLatch[] = {-120, 210, 40, 20};
constexpr int kCase[] = {-70, -10};
constexpr int kChart[] = {230, -100};
constexpr int kChartCoast[] = {-40, 70, 200, 80};

bool IsManCoat(SRgb c)
{
    return c.r > 95 && c.r < 150 && c.g > 50 && c.g < 100 && c.b > 80 && c.b < 130 && c.r > c.g + 25;
}
bool IsChartGreen(SRgb c)
{
    return c.g > c.r + 15 && c.g > c.b + 20 && c.g > 100;
}

bool IsSealRed(SRgb c)
{
    return c.r > 130 && c.g < 90 && c.b < 90;
}

// The first room's tutorial: its first message points at the cupboard's door and holds the player
// to it (a click on the key meanwhile is refused); the door opens; the next message points at the
// hint button, which the player then uses (PressHint).
void PlayerTest::FollowTheFirstRoomsTutorial()
{
    // The message waits half a second of play after the choice.
    std::this_thread::sleep_for(1500ms);
    Click(kKey[0], kKey[1]);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Shown(kKey[0], kKey[1], kKey[2] / 2, kKey[3] / 2, IsYellow, true))
        << "the key was taken past the tutorial's message";
    // The door's wood is lighter than the wall behind it.
    constexpr auto isDoor = +[](SRgb c) { return c.r > 125 && c.r < 200 && c.g < 140 && c.b < 100; };
    ASSERT_TRUE(
        Shown(kCupboardDoor[0], kCupboardDoor[1], kCupboardDoor[2] / 2, kCupboardDoor[3] / 2, isDoor, true));
    EXPECT_TRUE(ClickUntilShown(kCupboardDoor, kCupboardDoor, isDoor, false)) << "the cupboard stays shut";
    // The hint button's message comes a moment later; a player reads it before using the button.
    std::this_thread::sleep_for(1500ms);
}

// The list done, the scene stays and its panel shows the strip. The tutorial's first message points
// at the weight's place on the strip; the weight taken, the message moves to the scales, where the
// weight is used. Then the padlock on the hasp; the last use returns to the hall.
void PlayerTest::UseTheStripsItems()
{
    const int hallVisits = LogCount("Start level Back_10.xml");
    ASSERT_TRUE(WaitShown(kScales[0], kScales[1], kScales[2] / 2, kScales[3] / 2, IsBrown, true, 5s))
        << "the done list left the scene";
    // The message waits half a second after the list.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(Probe("Back_10_Hog_strip", kScales, IsBrown));
    SShot before;
    ASSERT_TRUE(mX.Shot(before));
    const auto moved = [&]
    {
        SShot now;
        return mX.Shot(now) && Difference(before, now, kUseMessage) > 0.05 &&
               Difference(before, now, kStripMessage) > 0.05;
    };
    EXPECT_TRUE(ClickUntil(kWeightCell[0], kWeightCell[1], moved))
        << "the tutorial's message does not move from the strip to the scales";
    EXPECT_TRUE(ClickUntilShown(kScales, kScales, IsLight, true)) << "the weight is not on the scales";
    // The weight's place on the strip shows it used (dimmed); the padlock is still to use.
    EXPECT_TRUE(WaitShown(kWeightCell[0], kWeightCell[1], 16, 16, IsBlue, false, 5s))
        << "the weight is not used up";
    EXPECT_TRUE(Shown(kHasp[0], kHasp[1], kHasp[2] / 2, kHasp[3] / 2, IsBrown, true)) << "the hasp was used";
    EXPECT_EQ(LogCount("Start level Back_10.xml"), hallVisits) << "the padlock is still to use";
    EXPECT_TRUE(UseStripItem(kPadlockCell, kHasp)) << "the padlock is not on the hasp";
    ASSERT_TRUE(WaitFor([&] { return LogCount("Start level Back_10.xml") > hallVisits; }, 20s))
        << "the last use does not lead back to the hall";
    ASSERT_TRUE(
        WaitFor([&] { return ReadProfile(mSaved) && mSaved.LogicInfo.LastBack == L"Back_10.xml"; }, 10s));
    EXPECT_EQ(mSaved.LogicInfo.GetComplexState(L"hog", L"Tools"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"hpush", L"H10Girka"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"hpush", L"H10Zamok"), 3);
}

// The tutorial's messages of the main story as the classes place them.
// The man's message points at -190, -25; its window is probed higher up, above where the door's,
// which follows at once, stands over it.
constexpr STutorialMessage kManMessage = {"HintDialog_Tutorial", -190, 75, 0, 8};
constexpr STutorialMessage kRegionMessage = {"HintRegion", 90, -80, 2, 8};
constexpr STutorialMessage kLatchMessage = {"HintKlik", -120, 210, 0, 0};
constexpr STutorialMessage kFindMessage = {"HintFind", -120, 210, 0, 0};
constexpr STutorialMessage kDiaryMessage = {"HintDnevnik", -380, -270, 0, 8};
constexpr STutorialMessage kKeyPanelMessage = {"HintKeyPanel", -164, -340, 0, 8};
constexpr STutorialMessage kKeyPushMessage = {"HintKeyPush", -70, -10, 0, 8};
// The map's message points at 400, -250; its window is probed higher up, where it stands over the
// close-up rather than over the second room's slate-coloured wall.
constexpr STutorialMessage kMapMessage = {"HintMap", 400, -210, 2, 8};
// The hidden-object scene's: the list's at the button, the red word's above the list, the knife's
// and the box's.
constexpr STutorialMessage kListMessage = {"HintHogSpisok", -270, 270, 0, 0};
constexpr STutorialMessage kRedMessage = {"HintRed", -215, -330, 0, 8};
constexpr STutorialMessage kKnifeMessage = {"HintNoj", -260, 90, 0, 0};
constexpr STutorialMessage kBoxMessage = {"HintNojPush", 340, -140, 2, 8};

// The man's message comes first: while it is up nothing else answers (the key stays); a look at the
// man closes it, and the door's message follows (FollowTheFirstRoomsTutorial).
void PlayerTest::LookAtTheMan()
{
    ASSERT_TRUE(MessageShown(kManMessage, true));
    EXPECT_TRUE(Probe("B1Man", kMan, IsManCoat));
    Click(kKey[0], kKey[1]);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Shown(kKey[0], kKey[1], kKey[2] / 2, kKey[3] / 2, IsYellow, true))
        << "the key was taken past the man's message";
    EXPECT_TRUE(ClickUntilShown(kMan, kMan, IsManCoat, false)) << "the man takes no look";
    EXPECT_TRUE(MessageShown(kManMessage, false));
}

// Once the vase is whole the open cupboard is pointed at; its click (the main flow's) enters it.
void PlayerTest::SeeTheCupboardsMessage()
{
    ASSERT_TRUE(MessageShown(kRegionMessage, true));
}

// The close-up's steps: the latch opens, the suitcase key under it is found and flies to the panel,
// the diary is opened by its button (and closed), the key is taken from the panel's strip onto the
// cursor and used on the suitcase. Each message is seen before its step and gone after it.
void PlayerTest::FollowTheCloseUpsTutorial()
{
    EXPECT_TRUE(MessageShown(kRegionMessage, false));
    ASSERT_TRUE(MessageShown(kLatchMessage, true));
    Click(kCoin[0], kCoin[1]);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Shown(kCoin[0], kCoin[1], kCoin[2], kCoin[3], IsYellow, true))
        << "the coin was taken past the latch's message";
    // Open, it shows the key under it, which the next message points at.
    EXPECT_TRUE(ClickUntilShown(kLatch, kLatch, IsYellow, true)) << "the latch stays shut";
    ASSERT_TRUE(MessageShown(kFindMessage, true));
    EXPECT_TRUE(ClickUntilShown(kLatch, kLatch, IsYellow, false)) << "the suitcase key stays";
    // The diary's message; only the diary's button closes it.
    ASSERT_TRUE(MessageShown(kDiaryMessage, true));
    EXPECT_TRUE(ClickUntilShown(kDiaryButton, kDiaryPaper, IsLight, true)) << "the diary does not open";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(ClickUntilShown(kDiaryClose, kDiaryPaper, IsLight, false)) << "the diary stays open";
    // The key's cell on the panel, then the suitcase.
    ASSERT_TRUE(MessageShown(kKeyPanelMessage, true));
    TakeFromStrip(1);
    EXPECT_TRUE(MessageShown(kKeyPanelMessage, false));
    ASSERT_TRUE(MessageShown(kKeyPushMessage, true));
    Click(kCase[0], kCase[1]);
    EXPECT_TRUE(MessageShown(kKeyPushMessage, false));
}

// The chart of the second room opens its close-up, whose message points at the map button and holds
// everything else (the frame's close button too); the map opened from there closes it, and once the
// map is closed again the close-up, done, closes by itself.
void PlayerTest::FollowTheChartsMessage()
{
    ASSERT_TRUE(ClickUntilShown(kChart, kChartCoast, IsChartGreen, true)) << "the chart does not open";
    ASSERT_TRUE(MessageShown(kMapMessage, true));
    EXPECT_TRUE(Probe("Back_2_1_reg_2", kChartCoast, IsChartGreen));
    Click(kRegionClose[0], kRegionClose[1]);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(
        Shown(kChartCoast[0], kChartCoast[1], kChartCoast[2] / 2, kChartCoast[3] / 2, IsChartGreen, true))
        << "the close-up closed past the map's message";
    EXPECT_TRUE(ClickUntilShown(kMapButton, kMapProbe, IsLight, true)) << "the map does not open";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(ClickUntilShown(kMapButton, kMapProbe, IsLight, false)) << "the map stays";
    // The close-up closes by itself only once its message is gone.
    EXPECT_TRUE(WaitShown(kChartCoast[0], kChartCoast[1], kChartCoast[2] / 2, kChartCoast[3] / 2,
                          IsChartGreen, false, 10s))
        << "the chart's close-up stays";
    ASSERT_TRUE(WaitShown(kDoor[0], kDoor[1], kDoor[2] / 2, kDoor[3] / 2, IsBlue, true, 5s));
}

// The hidden-object scene's tutorial. The list's message points at the button and holds the player
// to it (another piece stays); found, the red word's message follows, which a click closes once its
// first second is over; then the knife's message, the knife taken onto the cursor, the box's message,
// the knife put back and taken again, and the knife used on the box: the closed box goes and the
// thimble under it shows.
void PlayerTest::FollowTheHiddenObjectTutorial()
{
    const auto& button = kCardPieces[2];
    const auto& other = kCardPieces[0];
    const int buttonBox[4] = {button[0], button[1], kPiece[0], kPiece[1]};
    ASSERT_TRUE(MessageShown(kListMessage, true));
    Click(other[0], other[1]);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Shown(other[0], other[1], kPiece[0] / 2, kPiece[1] / 2, IsPink, true))
        << "a piece was taken past the list's message";
    EXPECT_TRUE(ClickUntilShown(buttonBox, buttonBox, IsPink, false)) << "the button stays";
    EXPECT_TRUE(MessageShown(kListMessage, false));

    ASSERT_TRUE(MessageShown(kRedMessage, true));
    // A click on the bare floor, clear of the pieces, closes it.
    const int floor[2] = {450, -250};
    EXPECT_TRUE(ClickUntil(floor[0], floor[1], [&] { return MessageShown(kRedMessage, false, 100ms); }))
        << "the red word's message stays";

    ASSERT_TRUE(MessageShown(kKnifeMessage, true));
    EXPECT_TRUE(Probe("Back_2_Hog", kBox, IsBrown));
    // Taken, it follows the pointer, which then leaves its place.
    const auto taken = [&]
    {
        Click(kKnife[0], kKnife[1]);
        std::this_thread::sleep_for(300ms);
        MoveTo(kBox[0], kBox[1] + 100);
        return WaitShown(kKnife[0], kKnife[1], kKnife[2], kKnife[3], IsKnife, false, 2s);
    };
    EXPECT_TRUE(WaitFor(taken, 15s)) << "the knife is not taken";
    EXPECT_TRUE(MessageShown(kKnifeMessage, false));
    ASSERT_TRUE(MessageShown(kBoxMessage, true));
    // Put back by a click on its place, it lies there again and its message returns; taken again.
    Click(kKnife[0], kKnife[1]);
    std::this_thread::sleep_for(300ms);
    MoveTo(kBox[0], kBox[1] + 100);
    EXPECT_TRUE(WaitShown(kKnife[0], kKnife[1], kKnife[2] / 2, kKnife[3] / 2, IsKnife, true, 5s))
        << "the knife is not put back";
    EXPECT_TRUE(MessageShown(kKnifeMessage, true)) << "put back, the knife is not pointed at again";
    EXPECT_TRUE(WaitFor(taken, 15s)) << "the knife is not taken again";
    ASSERT_TRUE(MessageShown(kBoxMessage, true));
    EXPECT_TRUE(ClickUntilShown(kBox, kBox, IsBrown, false)) << "the knife does not open the box";
    EXPECT_TRUE(MessageShown(kBoxMessage, false));
    const auto& thimble = kCardPieces[4];
    EXPECT_TRUE(WaitShown(thimble[0], thimble[1], kPiece[0] / 2, kPiece[1] / 2, IsPink, true, 2s))
        << "no thimble in the open box";
}

// In the second room, with two notes and both scrolls collected: the diary by the panel's button on
// its last spread, a page back, closed; the collection with the two scrolls, the second opened and sent
// away, left by the way back; the guide's first chapter paged on and closed. Play goes on in the room.
void PlayerTest::ReadTheBooks()
{
    ASSERT_TRUE(ClickUntilShown(kDiaryButton, kSeal, IsBlue, true))
        << "the diary does not open on its last note";
    // Windows fade in over a second.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Probe("Dnevnik", kDiaryPaper, IsLight));
    EXPECT_TRUE(ClickUntilShown(kDiaryLeft, kSeal, IsSealRed, true)) << "the diary does not turn back";
    EXPECT_TRUE(Probe("Dnevnik_page1", kSeal, IsSealRed));
    EXPECT_TRUE(ClickUntilShown(kDiaryClose, kDiaryPaper, IsLight, false)) << "the diary stays open";
    ASSERT_TRUE(WaitShown(kDoor[0], kDoor[1], kDoor[2] / 2, kDoor[3] / 2, IsBlue, true, 5s));

    ASSERT_TRUE(ClickUntilShown(kScrollsButton, kSlot1, IsLight, true)) << "the collection does not open";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Probe("Library", kSlot1, IsLight));
    EXPECT_TRUE(Shown(kSlot3[0], kSlot3[1], kSlot3[2] / 2, kSlot3[3] / 2, IsLight, false)) << "a third slot";
    EXPECT_TRUE(ClickUntilShown(kSlot2, kScrollPicture, IsBlue, true)) << "the second scroll does not open";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Probe("DataWindow", kScrollPicture, IsBlue));
    EXPECT_TRUE(ClickUntilShown(kWayBack, kScrollPicture, IsBlue, false)) << "the scroll stays";
    EXPECT_TRUE(ClickUntilShown(kWayBack, kSlot1, IsLight, false)) << "the way back does not leave";
    ASSERT_TRUE(WaitShown(kDoor[0], kDoor[1], kDoor[2] / 2, kDoor[3] / 2, IsBlue, true, 5s));

    ASSERT_TRUE(ClickUntil(kGuideButton[0], kGuideButton[1],
                           [&]
                           { return Shown(kGuideChapter0[0], kGuideChapter0[1], 60, 12, IsYellow, true); }))
        << "the guide does not open";
    EXPECT_TRUE(ClickUntilShown(kGuideChapter0, kGuidePaper, IsLight, true))
        << "the first chapter does not open";
    EXPECT_TRUE(
        Shown(kGuideThumb1[0], kGuideThumb1[1], kGuideThumb1[2] / 2, kGuideThumb1[3] / 2, IsLight, false))
        << "the first page has no first screenshot";
    EXPECT_TRUE(Probe("GuideWnd", kGuidePaper, IsLight));
    EXPECT_TRUE(ClickUntilShown(kGuideNext, kGuideThumb1, IsLight, true))
        << "the second page shows the first screenshot";
    EXPECT_TRUE(ClickUntilShown(kGuideClose, kGuidePaper, IsLight, false)) << "the guide stays open";
    ASSERT_TRUE(WaitShown(kDoor[0], kDoor[1], kDoor[2] / 2, kDoor[3] / 2, IsBlue, true, 5s));
}

// From the second room: the tile board opens the memory game; every tile lies face down. The player
// turns tile A k, then tile B k, for every pair, each turn seen on the screen before the next; once
// the twelfth pair is open the game is won, recorded, and play returns to the second room, whose
// board leads there no more.
void PlayerTest::PlayTheMemoryGame()
{
    const int back2Starts = LogCount(kBack2Marker);
    ASSERT_TRUE(ClickUntilLogged(kTileBoard, kMemoryMarker, 1)) << ReadAll(mUser / "log.html");
    const auto place = [](const std::string& tile)
    {
        for (int i = 0; i < 24; ++i)
            if (tile == kMemoryLayout[i])
                return std::array<int, 2>{-275 + 110 * (i % 6), 195 - 110 * (i / 6)};
        return std::array<int, 2>{0, 0};
    };
    // The lower left of the first tile's back, clear of its question mark.
    const int firstBack[4] = {place("A1")[0] - 25, place("A1")[1] - 25, 30, 30};
    ASSERT_TRUE(WaitShown(firstBack[0], firstBack[1], 15, 15, IsBrown, true, 10s)) << "no tile face down";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Probe("Back_24_MG11", firstBack, IsBrown));
    // A turn shows: the tile's face replaces its back.
    const auto turn = [&](const std::string& tile)
    {
        const std::array<int, 2> at = place(tile);
        const int box[4] = {at[0], at[1], 70, 70};
        SShot before;
        if (!mX.Shot(before))
            return false;
        return ClickUntil(at[0], at[1],
                          [&]
                          {
                              SShot now;
                              return mX.Shot(now) && Difference(before, now, box) > 0.2;
                          });
    };
    for (int k = 1; k <= 12; ++k)
    {
        ASSERT_TRUE(turn("A" + std::to_string(k))) << "tile A" << k << " does not turn";
        // The pause after a turn.
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(turn("B" + std::to_string(k))) << "tile B" << k << " does not turn";
        // The pair is judged 0.83 s after its second tile.
        std::this_thread::sleep_for(1300ms);
    }
    ASSERT_TRUE(WaitFor([&] { return LogCount(kBack2Marker) > back2Starts; }, 15s)) << "the game is not won";
    WaitScene(kBack2Marker, back2Starts + 1, kDoor, IsBlue);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ReadProfile(mSaved));
    EXPECT_NE(std::find(mSaved.CompletedMiniGames.begin(), mSaved.CompletedMiniGames.end(), L"B24_MG11"),
              mSaved.CompletedMiniGames.end());
    EXPECT_EQ(SimpleState(mSaved, L"portal", L"Back_24_MG11"), 3)
        << "the board of a won game still leads there";
}

TEST_F(PlayerTest, PlaysTheMainStoryToItsEndResumingInTheSecondRoom)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterStory({kMainStory}, [&] { return LogCount(kBack1Marker) >= 1; }))
        << ReadAll(mUser / "log.html");
    ChooseCasual();
    ASSERT_FALSE(HasFatalFailure());
    // Back_1 with its key shown.
    WaitScene(kBack1Marker, 1, kKey, IsYellow);
    ASSERT_FALSE(HasFatalFailure()) << ReadAll(mUser / "log.html");
    LookAtTheMan();
    FollowTheFirstRoomsTutorial();
    const int aroundRag[] = {kRag[0], kRag[1], kRag[2] + 40, kRag[3] + 40};
    EXPECT_TRUE(PressHint(aroundRag)) << "the hint points at nothing near the rag";
    // Once the tutorial's messages are gone, so that none stands over the room while its effects are watched.
    SeeTheFirstRoomsEffects();

    // The rag lies under the key: the room's script refuses it first.
    Click(kRag[0], kRag[1]);
    EXPECT_TRUE(ClickUntilShown(kKey, kKeyCore, IsYellow, false));
    EXPECT_TRUE(WaitShown(kRag[0], kRag[1], kRag[2] / 2, kRag[3] / 2, IsLight, true, 1s))
        << "the veto let the rag go";
    // Now it comes: it shows in the item window, then flies into the panel's strip beside the key, is
    // taken from there onto the cursor and cleans the mirror.
    Click(kRag[0], kRag[1]);
    EXPECT_TRUE(WaitShown(kRag[0], kRag[1], kRag[2] / 2, kRag[3] / 2, IsLight, false, 5s));
    CloseTheItemWindow();
    EXPECT_TRUE(WaitShown(kMirror[0], kMirror[1], kMirror[2], kMirror[3], IsGrey, true, 1s));
    std::this_thread::sleep_for(1500ms);
    TakeFromStrip(1);
    Click(kMirror[0], kMirror[1]);
    EXPECT_TRUE(WaitShown(kMirror[0], kMirror[1], kMirror[2], kMirror[3], IsGrey, false, 5s));

    // The vase's pieces; a second after the last one the candle goes out (a delayed line).
    EXPECT_TRUE(WaitShown(kCandle[0], kCandle[1], kCandle[2], kCandle[3], IsLight, true, 1s));
    for (const auto& piece : kVase)
    {
        Click(piece[0], piece[1]);
        EXPECT_TRUE(WaitShown(piece[0], piece[1], piece[2] / 2, piece[3] / 2, IsTeal, false, 5s));
    }
    SeeTheLetterbox();
    EXPECT_TRUE(WaitShown(kCandle[0], kCandle[1], kCandle[2], kCandle[3], IsLight, false, 5s));

    // The open cupboard leads to its close-up region; its frame's button closes it unfinished, and it opens
    // again. The coin is its last task: once it is found the region is finished and closes by itself.
    ASSERT_TRUE(WaitShown(kCoin[0], kCoin[1], kCoin[2], kCoin[3], IsYellow, false, 1s));
    SeeTheCupboardsMessage();
    ASSERT_TRUE(ClickUntilShown(kCupboard, kCoin, IsYellow, true)) << ReadAll(mUser / "log.html");
    EXPECT_TRUE(WaitShown(kLetters[0], kLetters[1], kLetters[2], kLetters[3], IsLight, true, 1s));
    FollowTheCloseUpsTutorial();
    EXPECT_TRUE(ClickUntilShown(kRegionClose, kLetters, IsLight, false));
    ASSERT_TRUE(ClickUntilShown(kCupboard, kCoin, IsYellow, true)) << "the closed region does not open again";
    EXPECT_TRUE(ClickUntilShown(kCoin, kCoin, IsYellow, false));
    EXPECT_TRUE(WaitShown(kLetters[0], kLetters[1], kLetters[2], kLetters[3], IsLight, false, 5s))
        << "the finished region stays open";
    EXPECT_TRUE(WaitShown(kCupboard[0], kCupboard[1], kCupboard[2] / 2, kCupboard[3] / 2, IsBrown, true, 1s));

    CollectTheScroll();

    // Through the portal: leaving the room saves the player.
    ASSERT_TRUE(ClickUntilLogged(kPortalBack2, kBack2Marker, 1));
    CUserProfile saved;
    ASSERT_TRUE(
        WaitFor([&] { return ReadProfile(saved) && saved.LogicInfo.LastBack == L"Back_2.xml"; }, 10s));
    EXPECT_EQ(SimpleState(saved, L"find", L"Key"), 3);
    EXPECT_EQ(SimpleState(saved, L"find", L"Rag"), 3);
    EXPECT_EQ(SimpleState(saved, L"push", L"Rag"), 3);
    EXPECT_EQ(saved.LogicInfo.GetComplexState(L"find", L"Vase"), 3);
    EXPECT_EQ(SimpleState(saved, L"find", L"Coin"), 3);
    EXPECT_EQ(SimpleState(saved, L"region", L"B1R1"), 3);
    ExpectTheFirstRoomsTutorialDone(saved);
    EXPECT_EQ(saved.NameStep, L"Step_002");

    // The locked door opens with the key, taken from the strip.
    WaitScene(kBack2Marker, 1, kDoor, IsBrown);
    ASSERT_FALSE(HasFatalFailure());
    SitThroughDialog();
    ASSERT_FALSE(HasFatalFailure());
    SeeTheSecondRoomsStream();
    TakeFromStrip(0);
    EXPECT_TRUE(ClickUntilShown(kDoor, kDoor, IsBlue, true));
    LookAtTheLock();
    ASSERT_FALSE(HasFatalFailure());
    SkipTheLock();
    ASSERT_FALSE(HasFatalFailure());
    FollowTheChartsMessage();
    ASSERT_FALSE(HasFatalFailure());

    // Back to the first room: it is as the player left it.
    ASSERT_TRUE(ClickUntilLogged(kPortalBack1, kBack1Marker, 2));
    WaitScene(kBack1Marker, 2, kMirror, IsClean);
    ASSERT_FALSE(HasFatalFailure());
    SShot shot;
    ASSERT_TRUE(mX.Shot(shot));
    EXPECT_LT(Share(shot, kKey[0], kKey[1], kKey[2] / 2, kKey[3] / 2, IsYellow), 0.05);
    EXPECT_LT(Share(shot, kCandle[0], kCandle[1], kCandle[2], kCandle[3], IsLight), 0.05);
    for (const auto& piece : kVase)
        EXPECT_LT(Share(shot, piece[0], piece[1], piece[2] / 2, piece[3] / 2, IsTeal), 0.05);
    TravelToBack2ByMap();
    ASSERT_FALSE(HasFatalFailure());
    WaitScene(kBack2Marker, 2, kDoor, IsBlue);
    ASSERT_FALSE(HasFatalFailure());
    Quit();
    ASSERT_TRUE(ReadProfile(saved));
    EXPECT_EQ(SimpleState(saved, L"push", L"Key"), 3);
    EXPECT_EQ(SimpleState(saved, L"region", L"Chart"), 3) << "the chart's close-up is not done";
    EXPECT_EQ(saved.LogicInfo.LastBack, L"Back_2.xml");

    // Started again: the saved step and scene, the door still open.
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterStory({kMainStory}, [&] { return LogCount(kBack2Marker) >= 1; }));
    WaitScene(kBack2Marker, 1, kDoor, IsBlue);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ReadProfile(saved));
    EXPECT_EQ(saved.NameStep, L"Step_002");
    EXPECT_EQ(saved.LogicInfo.LastBack, L"Back_2.xml");

    // The shelf leads into the hidden-object scene, whose tutorial ends with the box opened by the
    // knife lying in the scene.
    ASSERT_TRUE(WaitShown(kShelf[0], kShelf[1], kShelf[2] / 2, kShelf[3] / 2, IsPink, true, 1s));
    EnterHiddenObjectScene(kShelf, L"Back_2_Hog.xml", kCardPieces[0], "Back_2_Hog");
    ASSERT_FALSE(HasFatalFailure());
    FollowTheHiddenObjectTutorial();
    FindEveryPiece(L"Back_2.xml", kCardPieces);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mSaved.LogicInfo.GetComplexState(L"hog", L"PlastikCard"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"sfind", L"H2Noj"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"spush", L"H2Noj"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"hog", L"B2"), 3);
    EXPECT_EQ(mSaved.LogicInfo.HogFlag, 0);
    WaitScene(kBack2Marker, 2, kDoor, IsBlue);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitShown(kShelf[0], kShelf[1], kShelf[2] / 2, kShelf[3] / 2, IsPink, false, 1s))
        << "the shelf of a done list stays";
    ReadTheBooks();
    PlayTheMemoryGame();

    // The note plays the letter; its skip button ends it and play goes on in the room. The note is the
    // last task of the main story: the closing clip plays to its end and the main menu returns.
    ASSERT_TRUE(WaitShown(kNote[0], kNote[1] + 12, kNote[2] / 2, 8, IsLight, true, 1s));
    ASSERT_TRUE(ClickUntil(kNote[0], kNote[1],
                           [&] { return ReadProfile(mSaved) && mSaved.PlayingRolik == L"Rolik_Letter"; }));
    const auto clipStart = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitShown(kClipMiddle[0], kClipMiddle[1], kClipMiddle[2] / 2, kClipMiddle[3] / 2, IsBright,
                          true, 2s));
    EXPECT_TRUE(Probe("Rolik_Letter", kClipMiddle, IsBright));
    EXPECT_TRUE(Shown(kDoor[0], kDoor[1], kDoor[2] / 2, kDoor[3] / 2, IsBlue, false))
        << "the letter covers the room";
    Click(kSkip[0], kSkip[1]);
    EXPECT_TRUE(WaitShown(kDoor[0], kDoor[1], kDoor[2] / 2, kDoor[3] / 2, IsBlue, true, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - clipStart, 4s) << "the letter was not skipped";
    EXPECT_TRUE(WaitShown(kSea[0], kSea[1], kSea[2] / 2, kSea[3] / 2, IsMenuSea, true, 30s))
        << "the main menu does not return";
    Quit();
    ASSERT_TRUE(ReadProfile(saved));
    // One completion; the play window, opened by itself after it, has shown its first-visit glow
    // (the count moves on to 2 for that).
    EXPECT_EQ(saved.StoryCompletions, 2);
    EXPECT_EQ(saved.BonusOpen, 1);
    EXPECT_EQ(saved.LogicInfo.LastBack, L"") << "a finished story starts afresh";
    for (const wchar_t* clip : {L"Rolik_Letter", L"Rolik_MainEnd"})
        EXPECT_NE(std::find(saved.SeenRoliki.begin(), saved.SeenRoliki.end(), clip), saved.SeenRoliki.end())
            << "the clip was not seen";

    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// The bonus chapter, from the profile a finished main story leaves (the bonus open, the play window's
// first-visit glow already shown): the play window's bonus button, through its warning.
TEST_F(PlayerTest, PlaysTheBonusChapterThroughItsHallAndItsHiddenObjectScene)
{
    CUserProfile player;
    ASSERT_TRUE(ReadProfile(player));
    player.BonusOpen = 1;
    player.StoryCompletions = 2;
    SaveProfile(player);

    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // The bonus button warns that the main story's progress goes; yes.
    ASSERT_TRUE(EnterStory(
        {kBonusChapter, kWarningYes},
        [&] { return Shown(kCabinet[0], kCabinet[1], kCabinet[2] / 2, kCabinet[3] / 2, IsPink, true); }))
        << ReadAll(mUser / "log.html");
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Probe("Back_10", kLamp, IsYellow));
    ProbeHallFire();
    PlayTheNoteSliders();

    // The cabinet leads into the hidden-object scene (its last word waits for a free line once the
    // panel builds the list).
    EnterHiddenObjectScene(kCabinet, L"Back_10_Hog.xml", kToolPieces[0], "Back_10_Hog");
    ASSERT_FALSE(HasFatalFailure());
    // The profile is saved when a scene ends: the done list shows as the weight on the panel's strip.
    FindPiecesUntil([&] { return Shown(kWeightCell[0], kWeightCell[1], 16, 16, IsBlue, true); }, kToolPieces);
    ASSERT_FALSE(HasFatalFailure());
    UseTheStripsItems();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SimpleState(mSaved, L"hog", L"Cabinet"), 3);
    EXPECT_EQ(mSaved.NameStep, L"Step_005");
    BalanceTheScales();
    RideTheLift();

    // Back in the hall the lamp is its last task: the chapter ends with its closing clip, skipped
    // here, and the main menu returns.
    ASSERT_TRUE(WaitShown(kLamp[0], kLamp[1], kLamp[2] / 2, kLamp[3] / 2, IsYellow, true, 20s));
    EXPECT_TRUE(WaitShown(kCabinet[0], kCabinet[1], kCabinet[2] / 2, kCabinet[3] / 2, IsPink, false, 1s));
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(ClickUntilShown(kLamp, kLamp, IsYellow, false));
    ASSERT_TRUE(
        WaitShown(kGreenBar[0], kGreenBar[1], kGreenBar[2] / 2, kGreenBar[3] / 2, IsBarGreen, true, 10s))
        << "the closing clip does not play";
    EXPECT_TRUE(Probe("Rolik_BonusEnd", kGreenBar, IsBarGreen));
    const auto clipSeen = std::chrono::steady_clock::now();
    Click(kSkip[0], kSkip[1]);
    EXPECT_TRUE(
        WaitShown(kGreenBar[0], kGreenBar[1], kGreenBar[2] / 2, kGreenBar[3] / 2, IsBarGreen, false, 10s));
    // Played to its end the clip would show for four seconds and fade for one more.
    EXPECT_LT(std::chrono::steady_clock::now() - clipSeen, 3500ms) << "the closing clip was not skipped";
    EXPECT_TRUE(WaitShown(kSea[0], kSea[1], kSea[2] / 2, kSea[3] / 2, IsMenuSea, true, 20s))
        << "the main menu does not return";
    Quit();
    ASSERT_TRUE(ReadProfile(player));
    EXPECT_EQ(player.StoryCompletions, 3);
    EXPECT_EQ(player.LogicInfo.LastBack, L"");
    EXPECT_NE(std::find(player.SeenRoliki.begin(), player.SeenRoliki.end(), L"Rolik_BonusEnd"),
              player.SeenRoliki.end());

    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
