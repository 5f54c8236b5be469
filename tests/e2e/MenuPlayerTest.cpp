// The automated player through the menus, from an empty user folder: the start screen, a name typed
// for the first player, the story entered, the pause menu, a volume moved and cancelled in the
// options, a second player created, the first selected again and the second deleted, every page of
// the extras, the credits paged both ways, and the quit confirmation answered No, then Yes. A second
// test uses the extras of a player who has finished the story: a won puzzle replayed and left, a
// cut-scene watched and skipped, a wallpaper chosen (no desktop takes it here) and a track played.
// Three more: the options' full screen kept by Yes and left to revert (by its countdown, No, Escape),
// and the profile notices (a damaged profile file, a name taken, too many players).
// Each window is told by a colour it shows at a known point; what the menus did by the user folder's
// files and the game's log.
#include "engine/base/ByteIO.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "tests/e2e/PlayerHarness.h"

#include <map>

namespace
{
using namespace merrow::test;

// The slate of the dialogs' panels; the sky of the main menu behind them is far darker in red.
bool IsSlate(SRgb c)
{
    return c.r > 35 && c.r < 110 && c.g > 50 && c.b > 60 && c.b > c.r + 15 && c.b < c.r + 50;
}
// The orange of the buttons and the sliders' knobs.
bool IsButton(SRgb c)
{
    return c.r > 160 && c.g > 100 && c.g < 170 && c.b > 40 && c.b < 110;
}
// A slider's knob, lighter while it is held or under the cursor.
bool IsKnob(SRgb c)
{
    return c.r > 160 && c.g > 100 && c.b > 40 && c.b < 140 && c.r > c.b + 60;
}
// The extras' tab of the page shown (lighter than the others, with no label on it).
bool IsActiveTab(SRgb c)
{
    return c.r > 200 && c.g > 160 && c.b > 90 && c.b < 150;
}
// The dark inside of the profile list, and its selected row.
bool IsListInk(SRgb c)
{
    return c.r < 40 && c.g < 45 && c.b < 50 && c.b > c.r;
}
bool IsSelectedRow(SRgb c)
{
    return c.r > 90 && c.g > 90 && c.b > 60 && std::abs(c.r - c.g) < 12 && c.r > c.b + 8;
}
// The quit confirmation's dimmer over the main menu.
bool IsDimmed(SRgb c)
{
    return std::max({c.r, c.g, c.b}) < 35;
}

struct SProbe
{
    int x, z, w, h;
    bool (*test)(SRgb);
};

// The main menu's buttons.
constexpr int kPlay[] = {-300, -80};
constexpr int kChangePlayer[] = {-300, -144};
constexpr int kOptions[] = {-300, -208};
constexpr int kQuit[] = {-300, -272};
constexpr int kExtras[] = {330, -60};
// Name entry and delete confirmation share their buttons' places; the profile list.
constexpr int kDialogOk[] = {-116, -76};
constexpr int kCreate[] = {-116, -124};
constexpr int kListOk[] = {-116, -186};
// The difficulty's Casual; the first room's man, its cupboard door and the panel's hint button, which
// its tutorial points at.
constexpr int kCasual[] = {-126, -86};
constexpr int kCupboardDoor[] = {80, -100};
constexpr int kMan[] = {-215, -30};
constexpr int kHintButton[] = {431, -331};
constexpr int kRowX = -100, kRowZ[] = {152, 122}, kRowDelete = 184;
// The panel's Menu button; the pause menu, the options, the credits, the quit confirmation.
constexpr int kMenuButton[] = {-490, -331};
constexpr int kContinue[] = {4, 54};
constexpr int kPauseOptions[] = {4, -10};
constexpr int kPauseExit[] = {4, -74};
constexpr int kOptionsCancel[] = {134, -218};
constexpr int kCredits[] = {4, -166};
constexpr int kCreditsPrevious[] = {-236, -216};
constexpr int kCreditsNext[] = {244, -216};
constexpr int kMusicFull[] = {233, 154}, kMusicLow[] = {54, 154};
constexpr int kQuitYes[] = {-106, -72};
constexpr int kQuitNo[] = {114, -72};
constexpr int kExtrasMenu[] = {-300, -230};
constexpr int kTabs[][2] = {{-340, 220}, {-170, 220}, {0, 220}, {170, 220}, {340, 220}};
enum
{
    kTabWallpapers,
    kTabConcept,
    kTabVideo,
    kTabMusic,
    kTabMinigames
};
// The extras' action button (set, save, play), the picture in the middle, the message window's OK;
// the first music row (on the rows' curve) with its play button and progress bar; the memory game's
// way back (tools/make_sample_art.py, tools/make_sample_scenes.py).
constexpr int kExtrasAction[] = {300, -230};
constexpr int kExtrasPicture[] = {0, 0, 400, 300};
constexpr int kMessageOk[] = {0, -80};
constexpr int kFirstTrackRow[] = {-200, 150, 120, 24};
constexpr int kFirstTrackPlay[] = {180, 150};
constexpr int kFirstTrackBar[] = {60, 136, 150, 8};
constexpr int kMemoryWayBack[] = {0, -289};
const std::string kMemoryMarker = "Start level Back_24_MG11.xml";
// The line a clip logs as it starts playing, as the HTML log writes it.
const std::string kClipMarker = "Video-&gt;Play()";
// What the wallpaper leaves in the log when no desktop takes it: the desktop's and the extras' word.
const char* const kNoDesktop[] = {"warning: SetWallpaper: no supported desktop recognised",
                                  "was not set as the desktop wallpaper"};

// The options' full-screen box and OK; the display-mode question's Yes and No, its counting text
// and its panel's corner beside the text; a notice's one OK; the profile-file notice's OK.
constexpr int kFullScreenBox[] = {-196, -16};
constexpr int kOptionsApply[] = {-126, -218};
constexpr int kKeepYes[] = {-116, -76};
constexpr int kKeepNo[] = {124, -76};
constexpr int kKeepText[] = {4, 40, 420, 90};
constexpr int kNoticeOk[] = {4, -72};
constexpr int kDamagedOk[] = {4, -76};
// The message the game rightly logs for a profile file it cannot read.
const std::string kDamagedProfile = "is damaged; it is left as it is";

constexpr SProbe kMainMenu = {0, 330, 100, 20, IsMenuSea};
constexpr SProbe kSmallDialog = {150, 60, 40, 20, IsSlate};
constexpr SProbe kOptionsWindow = {-200, 200, 30, 20, IsSlate};
constexpr SProbe kMusicKnobFull = {kMusicFull[0], kMusicFull[1], 8, 12, IsButton};
constexpr SProbe kMusicKnobLow = {kMusicLow[0], kMusicLow[1], 8, 12, IsKnob};
constexpr SProbe kProfileList = {0, 40, 100, 40, IsListInk};
// The end of the Continue button past its label.
constexpr SProbe kPauseMenu = {84, kContinue[1], 16, 10, IsButton};
constexpr SProbe kQuitDimmer = {250, 0, 60, 60, IsDimmed};
constexpr SProbe kCreditsWindow = {-250, 200, 30, 20, IsSlate};
constexpr SProbe kKeepWindow = {224, 100, 16, 16, IsSlate};
constexpr SProbe kKey = {-260, -250, 30, 15, IsYellow};
// What a credits page draws; the name entry; the options' music slider.
constexpr int kCreditsPage[] = {0, 60, 400, 240};
constexpr int kNameEntry[] = {4, 40, 360, 160};
constexpr int kMusicSlider[] = {114, 154, 260, 30};

class MenuPlayerTest : public CPlayerHarness
{
protected:
    void SetUp() override
    {
        CPlayerHarness::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // No profile: only the window settings.
        std::ofstream(mUser / "game.ini") << "[Video]\nAntialising=0\nFullScreen=0\nWidth=1024\nHeight=768\n"
                                             "Wide=0\n";
    }

    bool Showing(const SProbe& p, bool shown = true) const
    {
        return Shown(p.x, p.z, p.w, p.h, p.test, shown);
    }
    bool Await(const SProbe& p, bool shown = true, std::chrono::milliseconds timeout = 10s)
    {
        return WaitFor([&] { return Showing(p, shown); }, timeout);
    }
    // A click that opens or closes a window: clicked again while the window in front still opens.
    bool Press(const int at[2], const SProbe& p, bool shown = true)
    {
        return ClickUntil(at[0], at[1], [&] { return Showing(p, shown); });
    }
    bool PressUntil(const int at[2], const std::function<bool()>& done)
    {
        return ClickUntil(at[0], at[1], done);
    }

    // A slider's knob dragged along its track, in steps a slow frame (a room drawn behind the pause
    // menu, a loaded machine) still sees one by one.
    void Drag(const int from[2], const int to[2])
    {
        const auto move = [&](int x, int z)
        {
            MoveTo(x, z);
            std::this_thread::sleep_for(300ms);
        };
        move(from[0], from[1]);
        mX.Run(mXdotool + " mousedown 1");
        std::this_thread::sleep_for(300ms);
        for (int step = 1; step <= 4; ++step)
            move(from[0] + (to[0] - from[0]) * step / 4, to[1]);
        mX.Run(mXdotool + " mouseup 1");
        std::this_thread::sleep_for(300ms);
    }

    // The value of a key of game.ini's "Game" section, empty when it is not there.
    std::string GameIni(const std::string& key) const
    {
        std::stringstream ini(ReadAll(mUser / "game.ini"));
        for (std::string line; std::getline(ini, line);)
        {
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        }
        return {};
    }
    bool HasProfile(const std::string& name) const { return fs::exists(mUser / "Users" / (name + ".dat")); }

    // The options: the music slider moved down, then Cancel; game.ini keeps the volume it had.
    void CancelAVolumeChange(const int open[2])
    {
        // The window first: over the first room the knob's place alone shows a door of the same colour.
        ASSERT_TRUE(Press(open, kOptionsWindow)) << "the options do not open";
        ASSERT_TRUE(Await(kMusicKnobFull)) << "the options do not open with the music at full volume";
        ASSERT_TRUE(Settled(kMusicSlider));
        Drag(kMusicFull, kMusicLow);
        EXPECT_TRUE(Await(kMusicKnobLow, true, 2s)) << "the music slider does not move";
        ASSERT_TRUE(Press(kOptionsCancel, kOptionsWindow, false));
        EXPECT_EQ(GameIni("MusikVolume"), "1.000000") << "a cancelled volume reached game.ini";
    }

    // The screenshot of a credits page.
    SShot CreditsPage()
    {
        std::this_thread::sleep_for(300ms);
        SShot shot;
        EXPECT_TRUE(mX.Shot(shot));
        return shot;
    }
    double Difference(const SShot& a, const SShot& b, const int box[4] = kCreditsPage) const
    {
        return CPlayerHarness::Difference(a, b, box);
    }
    // Waits until a window has finished opening (it takes no input before): the box stays still
    // from one screenshot to the next.
    bool Settled(const int box[4])
    {
        SShot before;
        if (!mX.Shot(before))
            return false;
        return WaitFor(
            [&]
            {
                SShot now;
                if (!mX.Shot(now))
                    return false;
                const bool still = Difference(before, now, box) < 0.01;
                before = now;
                return still;
            },
            10s);
    }

    // The first room's tutorial messages hold the panel's buttons: the player looks at the man the
    // first points at, opens the cupboard's door the next one points at, then uses the hint button
    // the last one points at.
    void FollowTheTutorial()
    {
        std::this_thread::sleep_for(1s);
        Click(kMan[0], kMan[1]);
        std::this_thread::sleep_for(1500ms);
        Click(kCupboardDoor[0], kCupboardDoor[1]);
        std::this_thread::sleep_for(1500ms);
        Click(kHintButton[0], kHintButton[1]);
        std::this_thread::sleep_for(1500ms);
    }

    // The extras' tab of a page, until it shows as the active one.
    bool OpenTab(int tab) { return Press(kTabs[tab], {kTabs[tab][0], kTabs[tab][1], 80, 14, IsActiveTab}); }
    SShot Screen()
    {
        SShot shot;
        EXPECT_TRUE(mX.Shot(shot));
        return shot;
    }

    // The profile a finished story leaves: the bonus open, the clips seen, the memory game won.
    void WriteFinishedPlayer()
    {
        CUserProfile player;
        player.Name = L"Ada";
        player.StoryCompletions = 2;
        player.BonusOpen = 1;
        player.SeenRoliki = {L"Rolik_Letter", L"Rolik_MainEnd"};
        player.CompletedMiniGames = {L"B24_MG11"};
        CUserProfiles(mUser.string()).SaveUser(player);
        std::ofstream(mUser / "game.ini", std::ios::app) << "\n[Game]\nPlayerName=Ada\n";
    }
    // Full screen is the window manager's to grant: without one the X server keeps the window's
    // size. A window manager of its own on the virtual display, started before the game.
    void StartWindowManager()
    {
        const std::string wm = FindProgram("openbox");
        if (wm.empty() || FindProgram("xwininfo").empty() || FindProgram("xprop").empty())
            GTEST_SKIP() << "openbox or x11-utils is not installed";
        mWindowManager = std::make_unique<ChildProcess>(
            wm, mDir.Path(),
            std::vector<std::string>{"DISPLAY=" + mX.Display(), "HOME=" + (mDir / "wm").string(),
                                     "XDG_CONFIG_HOME=" + (mDir / "wm" / "config").string(),
                                     "XDG_CACHE_HOME=" + (mDir / "wm" / "cache").string()},
            std::vector<std::string>{});
        ASSERT_TRUE(mWindowManager->Started());
        ASSERT_TRUE(WaitFor(
            [&]
            { return mX.Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
            20s))
            << "the window manager does not start";
    }

    // The game's window as the X server has it now; a display change may make it anew, so it is
    // found again by the game's process. Its inside's place on the screen comes from xwininfo, which
    // counts the window manager's frame.
    struct SWindowBox
    {
        int x = 0, y = 0, w = 0, h = 0;
    };
    SWindowBox GameWindow() const
    {
        SWindowBox box;
        std::stringstream ids(
            mX.Run(mXdotool + " search --onlyvisible --pid " + std::to_string(mGame->Pid())));
        std::string id;
        if (!(ids >> id))
            return box;
        std::stringstream info(mX.Run("xwininfo -id " + id));
        for (std::string line; std::getline(info, line);)
        {
            std::sscanf(line.c_str(), " Absolute upper-left X: %d", &box.x);
            std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &box.y);
            std::sscanf(line.c_str(), " Width: %d", &box.w);
            std::sscanf(line.c_str(), " Height: %d", &box.h);
        }
        return box;
    }
    // Waits until the window has the size, then takes its place for the design area as the start
    // did: centred, scaled to the window's height.
    bool WindowBecomes(int w, int h, std::chrono::milliseconds timeout = 20s)
    {
        SWindowBox box;
        if (!WaitFor(
                [&]
                {
                    box = GameWindow();
                    return box.w == w && box.h == h;
                },
                timeout))
            return false;
        mArea.height = box.h;
        mArea.width = box.h * 1024 / 768;
        mArea.left = box.x + (box.w - mArea.width) / 2;
        mArea.top = box.y;
        return true;
    }

    // The options from the main menu: the full-screen box clicked and OK; the window takes the size
    // of the new mode and the question whether to keep it opens over the main menu.
    void SwitchFullScreen(int w, int h)
    {
        ASSERT_TRUE(Press(kOptions, kOptionsWindow)) << "the options do not open";
        ASSERT_TRUE(Settled(kMusicSlider));
        Click(kFullScreenBox[0], kFullScreenBox[1]);
        ASSERT_TRUE(Press(kOptionsApply, kOptionsWindow, false)) << "OK does not close the options";
        ASSERT_TRUE(WindowBecomes(w, h)) << "the window is not " << w << " x " << h << " but "
                                         << GameWindow().w << " x " << GameWindow().h;
        ASSERT_TRUE(Await(kKeepWindow, true, 20s)) << "no question whether to keep the display mode";
        ASSERT_TRUE(Settled(kKeepText));
    }

    // A profile file written before the start: a player of the name with the window settings.
    void WritePlayer(const std::string& name)
    {
        CUserProfile player;
        player.Name = std::wstring(name.begin(), name.end());
        player.FullScreen = 0;
        player.Width = 1024;
        player.Height = 768;
        CUserProfiles(mUser.string()).SaveUser(player);
    }
    void ChoosePlayer(const std::string& name)
    {
        std::ofstream(mUser / "game.ini", std::ios::app) << "\n[Game]\nPlayerName=" << name << "\n";
    }
    // The player's file as the game left it.
    CUserProfile SavedPlayer(const std::string& name) const
    {
        const std::string bytes = ReadAll(mUser / "Users" / (name + ".dat"));
        qelcore::ByteReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        CUserProfile player;
        EXPECT_TRUE(CUserProfiles::ReadUser(player, reader)) << name << ".dat does not read";
        return player;
    }
    // Every file of the Users folder with its bytes.
    std::map<std::string, std::string> UserFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(mUser / "Users"))
            files[entry.path().filename().string()] = ReadAll(entry.path());
        return files;
    }
    // The complaints of the three logs but those that hold the text.
    std::string ComplaintsBut(const std::string& expected) const
    {
        std::string complaints;
        for (const char* name : {"log.html", "soundlog.html", "videolog.html"})
            for (const std::string& c : Complaints(ReadAll(mUser / name)))
                if (c.find(expected) == std::string::npos)
                    complaints += "\n  " + c;
        return complaints;
    }
    // A new player's name typed in the list's name entry; the window that follows at rest.
    void EnterName(const std::string& name)
    {
        ASSERT_TRUE(Press(kCreate, kSmallDialog)) << "New player opens no name entry";
        ASSERT_TRUE(Settled(kNameEntry));
        // OK takes no name not yet in the field: the letters are waited for at the field's start.
        const int start[] = {-170, 20, 60, 24};
        const SShot empty = Screen();
        Type(name);
        ASSERT_TRUE(WaitFor([&] { return Difference(empty, Screen(), start) > 0.06; }, 10s))
            << "the typed name " << name << " does not show";
        const SShot typed = Screen();
        ASSERT_TRUE(PressUntil(kDialogOk, [&] { return Difference(typed, Screen(), kNameEntry) > 0.05; }))
            << "OK does not close the name entry";
        ASSERT_TRUE(Settled(kNameEntry));
    }
    void ReplayTheMemoryGame();
    void WatchACutScene();
    void ChooseAWallpaper();
    void PlayAMusicTrack();

    // A credits button that turns the page: the page drawn differs from the one before.
    bool TurnPage(const int at[2], const SShot& before, SShot& after)
    {
        return PressUntil(at,
                          [&]
                          {
                              after = CreditsPage();
                              return Difference(before, after) > 0.01;
                          });
    }

    std::unique_ptr<ChildProcess> mWindowManager;
};

// The mini-games page: the won memory game is played again from a fresh board (its tiles face down)
// and left by its way back, which returns to the extras on the same page; the replay saves nothing.
void MenuPlayerTest::ReplayTheMemoryGame()
{
    const std::string saved = ReadAll(mUser / "Users" / "Ada.dat");
    ASSERT_TRUE(OpenTab(kTabMinigames));
    ASSERT_TRUE(PressUntil(kExtrasAction, [&] { return LogCount(kMemoryMarker) >= 1; }))
        << "the won memory game is not replayed";
    const int firstTileBack[] = {-300, 170, 30, 30};
    ASSERT_TRUE(WaitShown(firstTileBack[0], firstTileBack[1], 15, 15, IsBrown, true, 20s))
        << "no tile face down";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Probe("Back_24_MG11 replayed", firstTileBack, IsBrown));
    // The game's end fades out, then the main menu fades in with the extras in front.
    const SProbe page = {kTabs[kTabMinigames][0], kTabs[kTabMinigames][1], 80, 14, IsActiveTab};
    Click(kMemoryWayBack[0], kMemoryWayBack[1]);
    ASSERT_TRUE(Await(page, true, 20s)) << "the way back does not return to the extras";
    const int tab[] = {page.x, page.z, 2 * page.w, 2 * page.h};
    EXPECT_TRUE(Probe("the extras after the replay", tab, IsActiveTab));
    EXPECT_EQ(ReadAll(mUser / "Users" / "Ada.dat"), saved) << "the replay saved the profile";
}

// The cut-scenes page: the first clip (the letter, seen in the story) plays inside the window, and
// Escape ends it before its four seconds are over.
void MenuPlayerTest::WatchACutScene()
{
    ASSERT_TRUE(OpenTab(kTabVideo));
    ASSERT_TRUE(Settled(kExtrasPicture));
    const SShot slot = Screen();
    const int clips = LogCount(kClipMarker);
    ASSERT_TRUE(PressUntil(kExtrasAction, [&] { return LogCount(kClipMarker) > clips; }))
        << "the seen clip does not play";
    EXPECT_TRUE(WaitFor([&] { return Difference(slot, Screen(), kExtrasPicture) > 0.2; }, 3s))
        << "the clip does not show";
    const auto started = std::chrono::steady_clock::now();
    Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return Difference(slot, Screen(), kExtrasPicture) < 0.01; }, 3s))
        << "Escape does not end the clip";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << "the clip was not skipped";
    EXPECT_TRUE(Showing({kTabs[kTabVideo][0], kTabs[kTabVideo][1], 80, 14, IsActiveTab}));
}

// The wallpapers page: the first picture is set. No desktop takes it on the virtual display, which
// the log says; the copy in the documents folder is made and the message tells of that; OK closes it.
void MenuPlayerTest::ChooseAWallpaper()
{
    const fs::path copy = mDir / "home" / "Documents" / "TAVIN_wallpaper_01_1024x768.jpg";
    ASSERT_TRUE(OpenTab(kTabWallpapers));
    ASSERT_TRUE(PressUntil(kExtrasAction, [&] { return Showing(kSmallDialog); })) << "no message";
    EXPECT_TRUE(fs::exists(copy)) << "the wallpaper was not copied";
    EXPECT_EQ(LogCount("was not set as the desktop wallpaper"), 1);
    ASSERT_TRUE(Settled(kNameEntry));
    const int message[] = {kSmallDialog.x, kSmallDialog.z, 2 * kSmallDialog.w, 2 * kSmallDialog.h};
    EXPECT_TRUE(Probe("the wallpaper's message", message, IsSlate));
    ASSERT_TRUE(Press(kMessageOk, kSmallDialog, false)) << "OK does not close the message";
    EXPECT_TRUE(Showing({kTabs[kTabWallpapers][0], kTabs[kTabWallpapers][1], 80, 14, IsActiveTab}));
}

// The music page: the first row's play button plays its track; the row lights up and its progress
// bar fills.
void MenuPlayerTest::PlayAMusicTrack()
{
    ASSERT_TRUE(OpenTab(kTabMusic));
    ASSERT_TRUE(Settled(kFirstTrackRow));
    const SShot before = Screen();
    ASSERT_TRUE(
        PressUntil(kFirstTrackPlay, [&] { return Difference(before, Screen(), kFirstTrackRow) > 0.3; }))
        << "the first track's row does not light up";
    EXPECT_TRUE(Moves(kFirstTrackBar, 0.02, 3s)) << "the track's progress does not move";
    EXPECT_TRUE(Probe("the playing track", kFirstTrackRow, IsBright));
    // Its stop button stands where the play button was, over the lit row.
    const int stop[] = {kFirstTrackPlay[0], kFirstTrackPlay[1], 16, 16};
    EXPECT_TRUE(Probe("the playing track's stop button", stop, IsButton));
}

TEST_F(MenuPlayerTest, ANewPlayerGoesThroughEveryMenu)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // Without a player the intro clip plays to its end before the main menu.
    ASSERT_TRUE(Await(kMainMenu, true, 40s)) << ReadAll(mUser / "log.html");

    // Play asks for the first player's name; OK makes the profile and enters the story.
    ASSERT_TRUE(Press(kPlay, kSmallDialog)) << "Play opens no name entry";
    ASSERT_TRUE(Settled(kNameEntry));
    Type("Ada");
    ASSERT_TRUE(PressUntil(kDialogOk, [&] { return HasProfile("Ada"); })) << "no profile file for the name";
    EXPECT_EQ(GameIni("PlayerName"), "Ada");
    ASSERT_TRUE(WaitFor([&] { return LogCount(kBack1Marker) >= 1; }, 20s)) << "the story is not entered";
    // The first room asks the new player for a difficulty (probed on the orange face left of the
    // caption): Casual.
    const SProbe casual = {-200, -80, 30, 10, IsButton};
    ASSERT_TRUE(Await(casual, true, 20s)) << "the first room asks for no difficulty";
    ASSERT_TRUE(Press(kCasual, casual, false)) << "Casual does not close the choice";
    ASSERT_TRUE(Await(kKey)) << "the first room does not show";
    std::this_thread::sleep_for(1s);
    FollowTheTutorial();

    // The panel's Menu button pauses; Continue goes on; the options of the pause menu change nothing
    // on Cancel; its exit leads to the main menu.
    ASSERT_TRUE(Press(kMenuButton, kPauseMenu)) << "the panel's Menu button opens no pause menu";
    EXPECT_TRUE(Press(kContinue, kPauseMenu, false));
    ASSERT_TRUE(Press(kMenuButton, kPauseMenu));
    CancelAVolumeChange(kPauseOptions);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Await(kPauseMenu)) << "the options do not return to the pause menu";
    ASSERT_TRUE(Press(kPauseExit, kMainMenu));

    // A second player through the list; the first selected again; the second deleted after its
    // confirmation. The list's rows are in name order.
    ASSERT_TRUE(Press(kChangePlayer, kProfileList));
    ASSERT_TRUE(Press(kCreate, kSmallDialog)) << "New player opens no name entry";
    ASSERT_TRUE(Settled(kNameEntry));
    Type("Bea");
    ASSERT_TRUE(PressUntil(kDialogOk, [&] { return HasProfile("Bea") && Showing(kProfileList); }));
    EXPECT_EQ(GameIni("PlayerName"), "Bea");
    const SProbe first = {kRowX, kRowZ[0], 60, 8, IsSelectedRow},
                 second = {kRowX, kRowZ[1], 60, 8, IsSelectedRow};
    // The list fades back in over the closing name entry.
    EXPECT_TRUE(Await(second, true, 3s)) << "the new player's row is not selected";
    const int firstRow[] = {kRowX, kRowZ[0]};
    EXPECT_TRUE(Press(firstRow, first));
    ASSERT_TRUE(Press(kListOk, kProfileList, false));
    EXPECT_EQ(GameIni("PlayerName"), "Ada");
    ASSERT_TRUE(Press(kChangePlayer, kProfileList));
    const int deleteSecond[] = {kRowDelete, kRowZ[1]};
    ASSERT_TRUE(Press(deleteSecond, kSmallDialog)) << "the row's mark asks no confirmation";
    EXPECT_TRUE(HasProfile("Bea")) << "deleted before the confirmation";
    ASSERT_TRUE(PressUntil(kDialogOk, [&] { return !HasProfile("Bea"); }));
    ASSERT_TRUE(Await(kProfileList)) << "the list does not return after the deletion";
    ASSERT_TRUE(Press(kListOk, kProfileList, false));
    EXPECT_TRUE(HasProfile("Ada"));
    EXPECT_EQ(GameIni("PlayerName"), "Ada");

    // The extras open on the wallpapers; each tab shows its page.
    ASSERT_TRUE(Press(kExtras, {kTabs[0][0], kTabs[0][1], 80, 14, IsActiveTab})) << "the extras do not open";
    for (const auto& tab : kTabs)
        EXPECT_TRUE(Press(tab, {tab[0], tab[1], 80, 14, IsActiveTab}))
            << "the tab at " << tab[0] << " shows no page";
    ASSERT_TRUE(Press(kExtrasMenu, {kTabs[4][0], kTabs[4][1], 80, 14, IsActiveTab}, false));
    ASSERT_TRUE(Await(kMainMenu));

    // The credits, from the options: three pages that wrap both ways; Escape goes back.
    ASSERT_TRUE(Press(kOptions, kOptionsWindow));
    ASSERT_TRUE(Press(kCredits, kMusicKnobFull, false));
    std::this_thread::sleep_for(1200ms);
    ASSERT_TRUE(Showing(kCreditsWindow)) << "the credits do not open";
    ASSERT_TRUE(Settled(kCreditsPage));
    const SShot page1 = CreditsPage();
    SShot page2, page3, again, back;
    ASSERT_TRUE(TurnPage(kCreditsNext, page1, page2));
    ASSERT_TRUE(TurnPage(kCreditsNext, page2, page3));
    EXPECT_GT(Difference(page1, page3), 0.01) << "the third page is the first";
    ASSERT_TRUE(TurnPage(kCreditsNext, page3, again));
    EXPECT_LT(Difference(page1, again), 0.01) << "the pages do not wrap forwards";
    ASSERT_TRUE(TurnPage(kCreditsPrevious, again, back));
    EXPECT_LT(Difference(page3, back), 0.01) << "the pages do not wrap backwards";
    Key("Escape");
    ASSERT_TRUE(Await(kCreditsWindow, false)) << "Escape does not leave the credits";
    ASSERT_TRUE(Await(kMainMenu));

    // Quit asks first: No stays, Yes ends the game.
    ASSERT_TRUE(Press(kQuit, kQuitDimmer)) << "Quit asks no confirmation";
    ASSERT_TRUE(Press(kQuitNo, kQuitDimmer, false));
    EXPECT_TRUE(mGame->Running());
    ASSERT_TRUE(Press(kQuit, kQuitDimmer));
    EXPECT_TRUE(PressUntil(kQuitYes, [&] { return !mGame->Running(); })) << "Yes does not quit";
    Finished();
    EXPECT_TRUE(HasProfile("Ada"));
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

TEST_F(MenuPlayerTest, AFinishedPlayerUsesTheExtras)
{
    WriteFinishedPlayer();
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Await(kMainMenu, true, 40s)) << ReadAll(mUser / "log.html");
    ASSERT_TRUE(Press(kExtras, {kTabs[0][0], kTabs[0][1], 80, 14, IsActiveTab})) << "the extras do not open";
    ReplayTheMemoryGame();
    ASSERT_FALSE(HasFatalFailure());
    WatchACutScene();
    ASSERT_FALSE(HasFatalFailure());
    ChooseAWallpaper();
    ASSERT_FALSE(HasFatalFailure());
    PlayAMusicTrack();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Press(kExtrasMenu, {kTabs[kTabMusic][0], kTabs[kTabMusic][1], 80, 14, IsActiveTab}, false));
    ASSERT_TRUE(Await(kMainMenu));
    Quit();
    // The words of the wallpaper no desktop took are all the log may hold.
    std::string complaints;
    for (const char* name : {"log.html", "soundlog.html", "videolog.html"})
        for (const std::string& c : Complaints(ReadAll(mUser / name)))
            if (std::none_of(std::begin(kNoDesktop), std::end(kNoDesktop),
                             [&](const char* s) { return c.find(s) != std::string::npos; }))
                complaints += "\n  " + c;
    EXPECT_TRUE(complaints.empty()) << complaints;
}

// The options' full screen from a window: the question counts down and Yes keeps the mode, in
// game.ini and in the profile. Back to a window, the question left alone reverts at the end of its
// count; again, No and Escape revert at once. The sample's window on the 1024 x 768 virtual screen is
// smaller.
TEST_F(MenuPlayerTest, TheFullScreenIsKeptOrReverted)
{
    StartWindowManager();
    if (IsSkipped() || HasFatalFailure())
        return;
    WritePlayer("Ada");
    ChoosePlayer("Ada");
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    const SWindowBox window = GameWindow();
    ASSERT_LT(window.w, 1024) << "the window fills the screen already";
    ASSERT_TRUE(WindowBecomes(window.w, window.h));
    ASSERT_TRUE(Await(kMainMenu, true, 40s)) << ReadAll(mUser / "log.html");
    ASSERT_EQ(GameIni("FullScreen"), "0");

    SwitchFullScreen(1024, 768);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GameWindow().x, 0);
    EXPECT_EQ(GameWindow().y, 0);
    // Its count is of game time, which a loaded machine's slow frames stretch.
    EXPECT_TRUE(Moves(kKeepText, 0.0005, 8s)) << "the question does not count down";
    EXPECT_TRUE(Probe("the display-mode question", kKeepText, IsSlate));
    ASSERT_TRUE(Press(kKeepYes, kKeepWindow, false)) << "Yes does not close the question";
    ASSERT_TRUE(Await(kMainMenu));
    EXPECT_TRUE(WindowBecomes(1024, 768, 3s)) << "Yes does not keep the full screen";
    EXPECT_EQ(GameIni("FullScreen"), "1");
    EXPECT_EQ(GameIni("Width"), "1024");
    EXPECT_EQ(GameIni("Height"), "768");
    const CUserProfile kept = SavedPlayer("Ada");
    EXPECT_EQ(kept.FullScreen, 1);
    EXPECT_EQ(kept.Width, 1024);
    EXPECT_EQ(kept.Height, 768);

    // Unanswered, the question closes at the end of its count and the full screen comes back.
    SwitchFullScreen(window.w, window.h);
    ASSERT_FALSE(HasFatalFailure());
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(WindowBecomes(1024, 768, 90s)) << "the unanswered question does not revert";
    EXPECT_GT(std::chrono::steady_clock::now() - asked, 10s) << "reverted before the count was over";
    ASSERT_TRUE(Await(kKeepWindow, false));
    ASSERT_TRUE(Await(kMainMenu));
    EXPECT_EQ(GameIni("FullScreen"), "1");
    EXPECT_EQ(SavedPlayer("Ada").FullScreen, 1);

    // No and Escape revert at once.
    const std::pair<const char*, std::function<void()>> answers[] = {
        {"No", [&] { Click(kKeepNo[0], kKeepNo[1]); }}, {"Escape", [&] { Key("Escape"); }}};
    for (const auto& [name, answer] : answers)
    {
        SwitchFullScreen(window.w, window.h);
        ASSERT_FALSE(HasFatalFailure());
        answer();
        EXPECT_TRUE(WindowBecomes(1024, 768, 10s)) << name << " does not revert";
        ASSERT_TRUE(Await(kKeepWindow, false)) << name << " does not close the question";
        ASSERT_TRUE(Await(kMainMenu));
        EXPECT_EQ(GameIni("FullScreen"), "1") << name;
        EXPECT_EQ(SavedPlayer("Ada").FullScreen, 1) << name;
    }
    Quit();
    EXPECT_EQ(GameIni("FullScreen"), "1");
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}

// A damaged profile file beside a good one: the main menu tells of it and moves it aside unchanged;
// the good player stays current. A new player of the good one's name (in other letters too) gets
// the notice that the name is taken, which OK and Escape both close back to the list; nothing of
// the saved players changes.
TEST_F(MenuPlayerTest, ADamagedProfileAndATakenName)
{
    WritePlayer("Ada");
    ChoosePlayer("Ada");
    const std::string damaged = "not a profile";
    std::ofstream(mUser / "Users" / "Broken.dat", std::ios::binary) << damaged;
    const std::string ada = ReadAll(mUser / "Users" / "Ada.dat");
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Await(kMainMenu, true, 40s)) << ReadAll(mUser / "log.html");
    ASSERT_TRUE(Await(kSmallDialog)) << "no notice of the damaged profile";
    ASSERT_TRUE(Settled(kNameEntry));
    const int notice[] = {kSmallDialog.x, kSmallDialog.z, 2 * kSmallDialog.w, 2 * kSmallDialog.h};
    EXPECT_TRUE(Probe("the damaged profile's notice", notice, IsSlate));
    EXPECT_EQ(ReadAll(mUser / "Users" / "Broken.dat"), damaged) << "touched before the notice was closed";
    ASSERT_TRUE(Press(kDamagedOk, kSmallDialog, false)) << "OK does not close the notice";
    EXPECT_TRUE(WaitFor([&] { return fs::exists(mUser / "Users" / "Broken.dat.bad"); }, 5s));
    EXPECT_FALSE(fs::exists(mUser / "Users" / "Broken.dat")) << "the damaged file is listed again";
    EXPECT_EQ(ReadAll(mUser / "Users" / "Broken.dat.bad"), damaged) << "the damaged file was changed";
    EXPECT_EQ(ReadAll(mUser / "Users" / "Ada.dat"), ada);
    EXPECT_EQ(GameIni("PlayerName"), "Ada");

    ASSERT_TRUE(Press(kChangePlayer, kProfileList));
    const auto before = UserFiles();
    const std::function<void()> answers[] = {[&] { Click(kNoticeOk[0], kNoticeOk[1]); },
                                             [&] { Key("Escape"); }};
    const char* const names[] = {"Ada", "ada"};
    for (int i = 0; i < 2; ++i)
    {
        EnterName(names[i]);
        ASSERT_FALSE(HasFatalFailure());
        // The notice, not the list, nor the name entry still.
        EXPECT_TRUE(Showing(kSmallDialog)) << names[i] << ": no notice that the name is taken";
        EXPECT_TRUE(Showing(kProfileList, false)) << names[i] << ": a taken name goes back to the list";
        answers[i]();
        ASSERT_TRUE(Await(kProfileList)) << names[i] << ": the notice does not lead back to the list";
        EXPECT_EQ(UserFiles(), before) << names[i] << ": a taken name changed the saved players";
    }
    ASSERT_TRUE(Press(kListOk, kProfileList, false));
    EXPECT_EQ(GameIni("PlayerName"), "Ada");
    Quit();
    EXPECT_EQ(ReadAll(mUser / "Users" / "Broken.dat.bad"), damaged);
    // The damaged file is all the logs may complain of, and they do.
    EXPECT_EQ(LogCount(kDamagedProfile), 1);
    const std::string complaints = ComplaintsBut("Broken.dat " + kDamagedProfile);
    EXPECT_TRUE(complaints.empty()) << complaints;
}

// As many players as the list keeps: New player tells that there are too many (OK and Escape both
// close it back to the list) and writes nothing; with one player deleted, New player asks for a name
// again.
TEST_F(MenuPlayerTest, TooManyPlayers)
{
    const char* const players[] = {"Ada", "Bea", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ida"};
    for (const char* name : players)
        WritePlayer(name);
    ChoosePlayer("Ada");
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Await(kMainMenu, true, 40s)) << ReadAll(mUser / "log.html");
    ASSERT_TRUE(Press(kChangePlayer, kProfileList));
    const auto before = UserFiles();
    const std::function<void()> answers[] = {[&] { Click(kNoticeOk[0], kNoticeOk[1]); },
                                             [&] { Key("Escape"); }};
    for (const auto& answer : answers)
    {
        const SShot list = Screen();
        ASSERT_TRUE(PressUntil(kCreate, [&] { return Showing(kProfileList, false); }))
            << "New player does not close the list";
        ASSERT_TRUE(Await(kSmallDialog)) << "no notice of too many players";
        ASSERT_TRUE(Settled(kNameEntry));
        EXPECT_GT(Difference(list, Screen(), kNameEntry), 0.05);
        answer();
        ASSERT_TRUE(Await(kProfileList)) << "the notice does not lead back to the list";
        EXPECT_EQ(UserFiles(), before) << "the notice changed the saved players";
    }

    // The last row's delete mark and its confirmation: one player fewer, and a name may be entered.
    const int deleteSecond[] = {kRowDelete, kRowZ[1]};
    ASSERT_TRUE(Press(deleteSecond, kSmallDialog)) << "the row's mark asks no confirmation";
    ASSERT_TRUE(PressUntil(kDialogOk, [&] { return !HasProfile("Bea"); }));
    ASSERT_TRUE(Await(kProfileList)) << "the list does not return after the deletion";
    EnterName("Jonah");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(HasProfile("Jonah"));
    ASSERT_TRUE(Await(kProfileList)) << "the list does not return after the new name";
    ASSERT_TRUE(Press(kListOk, kProfileList, false));
    Quit();
    for (const char* name : players)
        EXPECT_EQ(HasProfile(name), std::string(name) != "Bea") << name;
    EXPECT_TRUE(HasProfile("Jonah"));
    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
