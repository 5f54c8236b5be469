// The automated player: the real executable on its own virtual X server, played with real mouse
// clicks as a player would. It enters the story from the main menu, takes the key in the first room
// (a click on the rag before that is refused by the room's script), gathers the vase's pieces, finds
// the coin in the chest's close-up region, walks through the portal to the second room, opens the
// locked door with the key, walks back and finds the first room as it left it, quits and starts
// again in the second room with the door open, plays the hidden-object scene, skips the letter's clip
// and ends the main story with the last task and its closing clip. A second test plays the bonus
// chapter: its hall, its hidden-object scene and its closing clip. What the screen shows is read from
// screenshots of the X server; the task state from the saved profile file. Where the panel is still
// a stand-in (its item strips, its word list), the player drives what the stand-in offers.
#include "engine/base/ByteIO.h"
#include "engine/base/TextCodec.h"
#include "engine/render/ImageCodec.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using merrow::test::ReadAll;

// The first executable of the name on PATH, or empty.
std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
    {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// Waits until done() holds, polling; false at the time-out.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    for (auto end = std::chrono::steady_clock::now() + timeout;;)
    {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(100ms);
    }
}

struct SRgb
{
    int r, g, b;
};

// One screenshot of the whole X screen.
struct SShot
{
    qelcore::SImage image;
    SRgb At(int x, int y) const
    {
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.bgra[at + 2], image.bgra[at + 1], image.bgra[at]};
    }
};

// A virtual X server on a free display, with the tools that drive it.
class CVirtualDisplay
{
public:
    explicit CVirtualDisplay(const fs::path& dir) : mDir(dir) {}
    ~CVirtualDisplay()
    {
        if (mServer)
            mServer->Stop(5s);
    }

    bool Start(const std::string& xvfb)
    {
        // The server picks a free display and writes its number to the descriptor it is given.
        const fs::path numberFile = mDir / "display";
        const int fd = open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        mServer = std::make_unique<merrow::test::ChildProcess>(
            xvfb, mDir, std::vector<std::string>{},
            std::vector<std::string>{"-displayfd", std::to_string(fd), "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp", "-noreset"});
        close(fd);
        if (!mServer->Started())
            return false;
        const bool up = WaitFor(
            [&]
            {
                const std::string text = ReadAll(numberFile);
                if (text.empty() || text.back() != '\n')
                    return false;
                mDisplay = ":" + text.substr(0, text.size() - 1);
                return true;
            },
            20s);
        return up && mServer->Running();
    }
    const std::string& Display() const { return mDisplay; }

    // Runs a command line with this display; its standard output.
    std::string Run(const std::string& command) const
    {
        const std::string line = "DISPLAY=" + mDisplay + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(line.c_str(), "r"))
        {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            pclose(pipe);
        }
        return out;
    }

    bool Shot(SShot& shot) const
    {
        const fs::path file = mDir / "shot.png";
        std::error_code ec;
        fs::remove(file, ec);
        Run("import -window root png:" + file.string());
        const std::string png = ReadAll(file);
        std::string error;
        return !png.empty() && qelcore::DecodeImage(reinterpret_cast<const std::uint8_t*>(png.data()),
                                                    png.size(), shot.image, error);
    }

private:
    fs::path mDir;
    std::unique_ptr<merrow::test::ChildProcess> mServer;
    std::string mDisplay;
};

// Where the design area lies in the window: a point of the scene (x right, z up, the area's centre
// at 0, 0) on the screen.
struct SDesignArea
{
    int left = 0, top = 0, width = 1024, height = 768;
    int ScreenX(int x) const { return left + width / 2 + x * width / 1024; }
    int ScreenY(int z) const { return top + height / 2 - z * height / 768; }
};

bool IsYellow(SRgb c)
{
    return c.r > 150 && c.g > 120 && c.b < 110 && c.r > c.b + 80;
}
bool IsTeal(SRgb c)
{
    return c.b > 110 && c.g > 90 && c.r < 110 && c.b > c.r + 50;
}
bool IsBrown(SRgb c)
{
    return c.r > c.b + 20 && c.r < 170 && c.g < 140;
}
bool IsBlue(SRgb c)
{
    return c.b > c.r + 30 && c.b > 60;
}
bool IsLight(SRgb c)
{
    return c.r > 150 && c.g > 140 && c.b > 120;
}
bool IsMenuSea(SRgb c)
{
    return c.b > 60 && c.g > 40 && c.r < 60 && c.b > c.r + 40;
}
bool IsClean(SRgb c)
{
    return c.b > 150 && c.g > 130 && c.b > c.r + 30;
}
bool IsGrey(SRgb c)
{
    return std::abs(c.r - c.b) < 16 && std::abs(c.r - c.g) < 16 && c.r > 90 && c.r < 165;
}
// Anything but the black of a screen between scenes.
bool IsBright(SRgb c)
{
    return std::max({c.r, c.g, c.b}) > 100;
}
// The green bar in the upper half of the bonus chapter's closing clip (colour bars).
bool IsBarGreen(SRgb c)
{
    return c.g > 140 && c.r < 90 && c.b < 90;
}
// The hidden-object entries and pieces of the sample.
bool IsPink(SRgb c)
{
    return c.r > 150 && c.b > 130 && c.g < 130 && c.r > c.g + 50;
}

// The main menu's Play, and the play window's main-story and bonus-chapter buttons, the warning's Yes.
constexpr int kPlayButton[] = {-300, -80};
constexpr int kMainStory[] = {-110, 60};
constexpr int kBonusChapter[] = {-110, 0};
constexpr int kWarningYes[] = {-120, -80};

// Lines the rooms' loading always logs (their stand-in animations fail to load).
const std::string kBack1Marker = "Load object CSimpleFrameAnim name = S_B1_clock";
const std::string kBack2Marker = "Load object anim 3d name = S_B2_bird";

class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mXvfb = FindProgram("Xvfb");
        mXdotool = FindProgram("xdotool");
        if (mXvfb.empty() || mXdotool.empty() || FindProgram("import").empty())
            GTEST_SKIP() << "Xvfb, xdotool or import (imagemagick) is not installed";
        const char* exe = std::getenv("MERROW_EXE");
        ASSERT_NE(exe, nullptr);
        mExe = exe;
        ASSERT_TRUE(mX.Start(mXvfb));

        // The player's profile, as the profile screens would have left it, and a window of the
        // screen's size.
        fs::create_directories(mUser);
        CUserProfile player;
        player.Name = L"Tester";
        player.StoryRoute = 1;
        CUserProfiles(mUser.string()).SaveUser(player);
        std::ofstream(mUser / "game.ini") << "[Video]\nAntialising=0\nFullScreen=0\nWidth=1024\nHeight=768\n"
                                             "Wide=0\n\n[Game]\nPlayerName=Tester\n";
    }

    // Starts the game and waits for its main menu; finds its window.
    void StartGame()
    {
        const fs::path capture = mDir / "menu.png";
        std::error_code ec;
        fs::remove(capture, ec);
        // The X11 video driver's desktop-bus connection keeps a buffer to the end: not the game's leak.
        const fs::path suppressions = mDir / "lsan.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\n";
        mGame = std::make_unique<merrow::test::ChildProcess>(
            mExe, fs::path(MERROW_SOURCE_DIR) / "data" / "sample",
            std::vector<std::string>{"XDG_DATA_HOME=" + (mDir / "xdg").string(), "DISPLAY=" + mX.Display(),
                                     "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                     "LIBGL_ALWAYS_SOFTWARE=1", "MERROW_FRAME_CAPTURE=" + capture.string(),
                                     "LSAN_OPTIONS=suppressions=" + suppressions.string()});
        ASSERT_TRUE(mGame->Started());
        ASSERT_TRUE(WaitFor([&] { return fs::exists(capture) || !mGame->Running(); }, 60s))
            << ReadAll(mUser / "log.html");
        ASSERT_TRUE(mGame->Running()) << ReadAll(mUser / "log.html");
        const std::string pid = std::to_string(mGame->Pid());
        ASSERT_TRUE(WaitFor(
            [&]
            {
                std::stringstream ids(mX.Run(mXdotool + " search --onlyvisible --pid " + pid));
                return static_cast<bool>(ids >> mWindow);
            },
            10s));
        // The window's place and size; the design area is centred in it and scaled to its height.
        std::stringstream geometry(mX.Run(mXdotool + " getwindowgeometry --shell " + mWindow));
        int x = 0, y = 0, w = 0, h = 0;
        for (std::string line; std::getline(geometry, line);)
        {
            std::sscanf(line.c_str(), "X=%d", &x);
            std::sscanf(line.c_str(), "Y=%d", &y);
            std::sscanf(line.c_str(), "WIDTH=%d", &w);
            std::sscanf(line.c_str(), "HEIGHT=%d", &h);
        }
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        mArea.height = h;
        mArea.width = h * 1024 / 768;
        mArea.left = x + (w - mArea.width) / 2;
        mArea.top = y;
        // The start screen takes a click; a second one skips the intro of a player who has a name.
        Click(0, 0);
        std::this_thread::sleep_for(1s);
        Click(0, 0);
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

    // Takes an inventory item onto the cursor: the cursor at the screen's bottom edge raises the
    // panel, then a click on the item's slot.
    void TakeFromStrip(int slot)
    {
        const int x = -246 + 82 * slot;
        mX.Run(mXdotool + " mousemove " + std::to_string(mArea.ScreenX(x)) + " " +
               std::to_string(mArea.ScreenY(-378)));
        std::this_thread::sleep_for(600ms);
        const int sx = mArea.ScreenX(x), sy = mArea.ScreenY(-340);
        mX.Run(mXdotool + " mousemove " + std::to_string(sx) + " " + std::to_string(sy));
        std::this_thread::sleep_for(200ms);
        mX.Run(mXdotool + " mousedown 1");
        std::this_thread::sleep_for(80ms);
        mX.Run(mXdotool + " mouseup 1");
        std::this_thread::sleep_for(150ms);
    }

    // A click at a design point, as the mouse does it: move there, let the game see the cursor
    // over it for a few frames, press and release.
    void Click(int x, int z)
    {
        const int sx = mArea.ScreenX(x), sy = mArea.ScreenY(z);
        mX.Run(mXdotool + " mousemove " + std::to_string(sx) + " " + std::to_string(sy));
        std::this_thread::sleep_for(150ms);
        mX.Run(mXdotool + " mousedown 1");
        std::this_thread::sleep_for(80ms);
        mX.Run(mXdotool + " mouseup 1");
        std::this_thread::sleep_for(150ms);
        // Off the object, so that the cursor hides nothing of it on the screenshots.
        mX.Run(mXdotool + " mousemove " + std::to_string(mArea.ScreenX(-500)) + " " +
               std::to_string(mArea.ScreenY(370)));
    }

    // A click that must show its effect; a player clicks again when a slow frame let it pass unseen
    // (a scene takes no clicks while it fades in).
    bool ClickUntil(int x, int z, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            Click(x, z);
            if (WaitFor(done, 5s))
                return true;
        }
        return false;
    }
    bool ClickUntilShown(const int at[2], const int box[4], bool (*test)(SRgb), bool shown)
    {
        return ClickUntil(at[0], at[1], [&] { return Shown(box[0], box[1], box[2], box[3], test, shown); });
    }
    bool ClickUntilLogged(const int at[2], const std::string& marker, int count)
    {
        return ClickUntil(at[0], at[1], [&] { return LogCount(marker) >= count; });
    }

    // The share of pixels of a design box (centre x, z; size w, h) that pass the test.
    double Share(const SShot& shot, int x, int z, int w, int h, bool (*test)(SRgb)) const
    {
        int hits = 0, all = 0;
        for (int dz = -h / 2; dz <= h / 2; dz += 2)
            for (int dx = -w / 2; dx <= w / 2; dx += 2)
            {
                ++all;
                hits += test(shot.At(mArea.ScreenX(x + dx), mArea.ScreenY(z + dz))) ? 1 : 0;
            }
        return all ? static_cast<double>(hits) / all : 0.0;
    }
    // Whether the box shows (or no longer shows) what the test looks for.
    bool Shown(int x, int z, int w, int h, bool (*test)(SRgb), bool shown) const
    {
        SShot shot;
        if (!mX.Shot(shot))
            return false;
        const double share = Share(shot, x, z, w, h, test);
        return shown ? share > 0.3 : share < 0.05;
    }
    bool WaitShown(int x, int z, int w, int h, bool (*test)(SRgb), bool shown,
                   std::chrono::milliseconds timeout)
    {
        return WaitFor([&] { return Shown(x, z, w, h, test, shown); }, timeout);
    }

    // How often the game's log holds the text so far.
    int LogCount(const std::string& text) const
    {
        const std::string log = ReadAll(mUser / "log.html");
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // A scene is entered: its load was logged (marker: a line its loading always writes) and it is
    // drawn (the box shows what the test looks for). It fades in for half a second before it takes
    // clicks.
    void WaitScene(const std::string& marker, int count, const int box[4], bool (*test)(SRgb))
    {
        ASSERT_TRUE(WaitFor([&] { return LogCount(marker) >= count; }, 20s)) << marker;
        ASSERT_TRUE(WaitShown(box[0], box[1], box[2] / 2, box[3] / 2, test, true, 10s));
        std::this_thread::sleep_for(1s);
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

    // The screenshot probe of a scene or clip: the box shows what the test looks for.
    ::testing::AssertionResult Probe(const std::string& name, const int box[4], bool (*test)(SRgb)) const
    {
        SShot shot;
        if (!mX.Shot(shot))
            return ::testing::AssertionFailure() << name << ": no screenshot";
        const double share = Share(shot, box[0], box[1], box[2] / 2, box[3] / 2, test);
        if (share > 0.3)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << name << ": " << share << " of the box at " << box[0] << ", " << box[1] << " shows it";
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
    // Finds every piece of the list, until the list is done and play is back in the room. A piece is
    // clicked while it shows; pieces whose line waits are switched off and show only once a line is
    // free, so the pieces are gone through again until the scene is left.
    void FindEveryPiece(const std::wstring& room, const std::vector<std::array<int, 2>>& pieces)
    {
        const auto left = [&] { return ReadProfile(mSaved) && mSaved.LogicInfo.LastBack == room; };
        for (int round = 0; round < 3 && !left(); ++round)
        {
            for (const auto& at : pieces)
            {
                if (left())
                    break;
                if (!Shown(at[0], at[1], kPiece[0] / 2, kPiece[1] / 2, IsPink, true))
                    continue;
                EXPECT_TRUE(ClickUntil(at[0], at[1],
                                       [&] {
                                           return left() || Shown(at[0], at[1], kPiece[0] / 2, kPiece[1] / 2,
                                                                  IsPink, false);
                                       }))
                    << "the piece at " << at[0] << ", " << at[1] << " stays";
            }
        }
        ASSERT_TRUE(WaitFor(left, 10s)) << "the list is not done";
    }

    bool ReadProfile(CUserProfile& out) const
    {
        const std::string bytes = ReadAll(mUser / "Users" / "Tester.dat");
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        qelcore::ByteReader r(data);
        return !data.empty() && CUserProfiles::ReadUser(out, r);
    }
    int SimpleState(const CUserProfile& p, const wchar_t* kind, const wchar_t* name) const
    {
        return p.LogicInfo.GetSimpleState(kind, name);
    }

    void Quit()
    {
        // A desktop close: the game saves the player and quits through its own states.
        mGame->Signal(SIGTERM);
        EXPECT_EQ(mGame->Wait(30s), 0);
        mGame.reset();
        // Each start writes the logs afresh: they are read after every run. The sample rooms' frame
        // and keyframe animations are stand-ins that fail to load until their classes are built;
        // nothing else may complain.
        const std::vector<std::string> standIns = {"error: " + kBack1Marker, "error: " + kBack2Marker};
        for (const char* name : {"log.html", "soundlog.html", "videolog.html"})
        {
            for (const std::string& c : merrow::test::Complaints(ReadAll(mUser / name)))
            {
                if (std::none_of(standIns.begin(), standIns.end(),
                                 [&](const std::string& s) { return c.rfind(s, 0) == 0; }))
                    mComplaints += std::string("\n  ") + name + ": " + c;
            }
        }
    }

    merrow::test::TempDir mDir;
    fs::path mUser = mDir / "xdg" / "Merrow" / "Sample";
    CVirtualDisplay mX{mDir.Path()};
    std::string mXvfb, mXdotool, mExe, mWindow;
    std::unique_ptr<merrow::test::ChildProcess> mGame;
    SDesignArea mArea;
    std::string mComplaints;
    CUserProfile mSaved;
    // The size of a hidden-object piece (tools/make_sample_scenes.py).
    static constexpr int kPiece[2] = {56, 44};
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
// The chest's region is drawn 50 units up the screen.
constexpr int kChest[] = {-200, -160, 140, 90};
constexpr int kCoin[] = {110, -40, 20, 20};
constexpr int kLetters[] = {-175, 90, 50, 50};
constexpr int kRegionClose[] = {290, 250};
// The hidden-object scenes and their entries; the clip overlay's skip button.
constexpr int kShelf[] = {250, -110, 110, 60};
constexpr int kBox[] = {380, -120, 90, 70};
const std::vector<std::array<int, 2>> kShellPieces = {{-400, 250}, {-200, 280},  {20, 260},    {240, 270},
                                                      {380, -120}, {-430, 60},   {-250, 100},  {-60, 80},
                                                      {150, 90},   {-380, -150}, {-150, -200}, {80, -180}};
constexpr int kSkip[] = {400, 356};
constexpr int kGreenBar[] = {0, 200, 40, 40};
constexpr int kClipMiddle[] = {0, 150, 300, 100};
// The bonus chapter's hall and its hidden-object scene.
constexpr int kCabinet[] = {-300, 20, 140, 180};
constexpr int kLamp[] = {260, -200, 50, 70};
const std::vector<std::array<int, 2>> kToolPieces = {{-380, 240}, {-120, 260}, {140, 250},
                                                     {390, 230},  {-420, 20},  {-150, 40},
                                                     {120, 10},   {380, -40},  {-250, -180}};

TEST_F(PlayerTest, PlaysTheMainStoryToItsEndResumingInTheSecondRoom)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterStory({kMainStory}, [&] { return LogCount(kBack1Marker) >= 1; })) << ReadAll(mUser / "log.html");
    // Back_1 with its key shown.
    WaitScene(kBack1Marker, 1, kKey, IsYellow);
    ASSERT_FALSE(HasFatalFailure()) << ReadAll(mUser / "log.html");

    // The rag lies under the key: the room's script refuses it first.
    Click(kRag[0], kRag[1]);
    EXPECT_TRUE(ClickUntilShown(kKey, kKeyCore, IsYellow, false));
    EXPECT_TRUE(WaitShown(kRag[0], kRag[1], kRag[2] / 2, kRag[3] / 2, IsLight, true, 1s))
        << "the veto let the rag go";
    // Now it comes: it flies into the panel's strip beside the key, is taken from there onto the
    // cursor and cleans the mirror.
    Click(kRag[0], kRag[1]);
    EXPECT_TRUE(WaitShown(kRag[0], kRag[1], kRag[2] / 2, kRag[3] / 2, IsLight, false, 5s));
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
    EXPECT_TRUE(WaitShown(kCandle[0], kCandle[1], kCandle[2], kCandle[3], IsLight, false, 5s));

    // The chest opens its close-up region; its frame's button closes it unfinished, and it opens
    // again. The coin is its one task: once it is found the region is finished and closes by itself.
    ASSERT_TRUE(WaitShown(kCoin[0], kCoin[1], kCoin[2], kCoin[3], IsYellow, false, 1s));
    ASSERT_TRUE(ClickUntilShown(kChest, kCoin, IsYellow, true)) << ReadAll(mUser / "log.html");
    EXPECT_TRUE(WaitShown(kLetters[0], kLetters[1], kLetters[2], kLetters[3], IsLight, true, 1s));
    EXPECT_TRUE(ClickUntilShown(kRegionClose, kLetters, IsLight, false));
    ASSERT_TRUE(ClickUntilShown(kChest, kCoin, IsYellow, true)) << "the closed region does not open again";
    EXPECT_TRUE(ClickUntilShown(kCoin, kCoin, IsYellow, false));
    EXPECT_TRUE(WaitShown(kLetters[0], kLetters[1], kLetters[2], kLetters[3], IsLight, false, 5s))
        << "the finished region stays open";
    EXPECT_TRUE(WaitShown(kChest[0], kChest[1], kChest[2] / 2, kChest[3] / 2, IsBrown, true, 1s));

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
    EXPECT_EQ(SimpleState(saved, L"region", L"Chest"), 3);
    EXPECT_EQ(saved.NameStep, L"Step_002");

    // The locked door opens with the key, taken from the strip.
    WaitScene(kBack2Marker, 1, kDoor, IsBrown);
    ASSERT_FALSE(HasFatalFailure());
    TakeFromStrip(0);
    EXPECT_TRUE(ClickUntilShown(kDoor, kDoor, IsBlue, true));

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
    ASSERT_TRUE(ClickUntilLogged(kPortalBack2, kBack2Marker, 2));
    WaitScene(kBack2Marker, 2, kDoor, IsBlue);
    ASSERT_FALSE(HasFatalFailure());
    Quit();
    ASSERT_TRUE(ReadProfile(saved));
    EXPECT_EQ(SimpleState(saved, L"push", L"Key"), 3);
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

    // The shelf leads into the hidden-object scene. The knife of its second strip opens the box that
    // hides the thimble: the stand-in panel has no strip yet, so a click on the box takes the knife
    // into the hand, as a click on the door does with the key.
    ASSERT_TRUE(WaitShown(kShelf[0], kShelf[1], kShelf[2] / 2, kShelf[3] / 2, IsPink, true, 1s));
    EnterHiddenObjectScene(kShelf, L"Back_2_Hog.xml", kShellPieces[0], "Back_2_Hog");
    ASSERT_FALSE(HasFatalFailure());
    const int thimble[4] = {kBox[0], kBox[1], kPiece[0], kPiece[1]};
    EXPECT_TRUE(WaitShown(kBox[0], kBox[1], kBox[2] / 2, kBox[3] / 2, IsBrown, true, 1s));
    EXPECT_TRUE(ClickUntilShown(kBox, thimble, IsPink, true)) << "the box stays shut";
    FindEveryPiece(L"Back_2.xml", kShellPieces);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mSaved.LogicInfo.GetComplexState(L"hog", L"Shells"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"hpush", L"Knife"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"hog", L"Shelf"), 3);
    EXPECT_EQ(mSaved.LogicInfo.HogFlag, 0);
    WaitScene(kBack2Marker, 2, kDoor, IsBlue);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitShown(kShelf[0], kShelf[1], kShelf[2] / 2, kShelf[3] / 2, IsPink, false, 1s))
        << "the shelf of a done list stays";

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
    CUserProfiles profiles(mUser.string());
    profiles.Init();
    profiles.SaveUser(player);

    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    // The bonus button warns that the main story's progress goes; yes.
    ASSERT_TRUE(EnterStory({kBonusChapter, kWarningYes},
                           [&] { return Shown(kCabinet[0], kCabinet[1], kCabinet[2] / 2, kCabinet[3] / 2, IsPink, true); }))
        << ReadAll(mUser / "log.html");
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Probe("Back_10", kLamp, IsYellow));

    // The cabinet leads into the hidden-object scene (its last word waits for a free line once the
    // panel builds the list).
    EnterHiddenObjectScene(kCabinet, L"Back_10_Hog.xml", kToolPieces[0], "Back_10_Hog");
    ASSERT_FALSE(HasFatalFailure());
    FindEveryPiece(L"Back_10.xml", kToolPieces);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mSaved.LogicInfo.GetComplexState(L"hog", L"Tools"), 3);
    EXPECT_EQ(SimpleState(mSaved, L"hog", L"Cabinet"), 3);
    EXPECT_EQ(mSaved.NameStep, L"Step_005");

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
