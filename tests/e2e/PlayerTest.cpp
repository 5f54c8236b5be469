// The automated player: the real executable on its own virtual X server, played with real mouse
// clicks as a player would. It enters the story from the main menu, takes the key in the first room
// (a click on the rag before that is refused by the room's script), gathers the vase's pieces, finds
// the coin in the chest's close-up region, walks through the portal to the second room, opens the
// locked door with the key, walks back and finds the first room as it left it, quits and starts
// again in the second room with the door open, and ends the main story with the last task. What the
// screen shows is read from screenshots of the X server; the task state from the saved profile file.
#include "engine/base/ByteIO.h"
#include "engine/base/TextCodec.h"
#include "engine/render/ImageCodec.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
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
};

// Design points of the sample's rooms (tools/make_sample_scenes.py).
constexpr int kPlay[] = {-300, -80};
constexpr int kKey[] = {-260, -250, 60, 30};
constexpr int kRag[] = {150, -300, 80, 50};
constexpr int kVase[][4] = {{-420, -120, 50, 40}, {300, 200, 50, 40}, {60, -180, 50, 40}};
constexpr int kCandle[] = {420, -270, 12, 30};
constexpr int kMirror[] = {-60, 40, 60, 40};
constexpr int kPortalBack2[] = {370, 60};
constexpr int kPortalBack1[] = {0, -340};
constexpr int kNote[] = {330, -250, 60, 44};
constexpr int kKeyCore[] = {-260, -250, 30, 15};
constexpr int kSea[] = {0, 330, 200, 40};
constexpr int kDoor[] = {-40, 110, 40, 40};
// The chest's region is drawn 50 units up the screen.
constexpr int kChest[] = {-200, -160, 140, 90};
constexpr int kCoin[] = {110, -40, 20, 20};
constexpr int kLetters[] = {-175, 90, 50, 50};
constexpr int kRegionClose[] = {290, 250};

TEST_F(PlayerTest, TakesTheKeyGathersTheVaseOpensTheDoorAndResumesThere)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ClickUntilLogged(kPlay, kBack1Marker, 1)) << ReadAll(mUser / "log.html");
    // Back_1 with its key shown.
    WaitScene(kBack1Marker, 1, kKey, IsYellow);
    ASSERT_FALSE(HasFatalFailure()) << ReadAll(mUser / "log.html");

    // The rag lies under the key: the room's script refuses it first.
    Click(kRag[0], kRag[1]);
    EXPECT_TRUE(ClickUntilShown(kKey, kKeyCore, IsYellow, false));
    EXPECT_TRUE(WaitShown(kRag[0], kRag[1], kRag[2] / 2, kRag[3] / 2, IsLight, true, 1s))
        << "the veto let the rag go";
    // Now it comes, and cleans the mirror.
    Click(kRag[0], kRag[1]);
    EXPECT_TRUE(WaitShown(kRag[0], kRag[1], kRag[2] / 2, kRag[3] / 2, IsLight, false, 5s));
    EXPECT_TRUE(WaitShown(kMirror[0], kMirror[1], kMirror[2], kMirror[3], IsGrey, true, 1s));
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

    // The locked door opens with the key.
    WaitScene(kBack2Marker, 1, kDoor, IsBrown);
    ASSERT_FALSE(HasFatalFailure());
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
    ASSERT_TRUE(ClickUntilLogged(kPlay, kBack2Marker, 1));
    WaitScene(kBack2Marker, 1, kDoor, IsBlue);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ReadProfile(saved));
    EXPECT_EQ(saved.NameStep, L"Step_002");
    EXPECT_EQ(saved.LogicInfo.LastBack, L"Back_2.xml");

    // The note is the last task of the two rooms: the main story ends and the main menu returns.
    ASSERT_TRUE(WaitShown(kNote[0], kNote[1] + 12, kNote[2] / 2, 8, IsLight, true, 1s));
    EXPECT_TRUE(ClickUntilShown(kNote, kSea, IsMenuSea, true));
    Quit();
    ASSERT_TRUE(ReadProfile(saved));
    EXPECT_EQ(saved.StoryCompletions, 1);
    EXPECT_EQ(saved.BonusOpen, 1);
    EXPECT_EQ(saved.LogicInfo.LastBack, L"") << "a finished story starts afresh";

    EXPECT_TRUE(mComplaints.empty()) << mComplaints;
}
} // namespace
