// The automated player's harness: a virtual X server of its own, the real executable on it, real
// pointer and key events through xdotool, screenshots through ImageMagick's import. A scene point
// (x right, z up, the design area's centre at 0, 0) becomes a screen point by the window's geometry.
#pragma once

#include "engine/base/ByteIO.h"
#include "engine/render/ImageCodec.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace merrow::test
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The first executable of the name on PATH, or empty.
inline std::string FindProgram(const char* name)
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
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout)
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
        mServer = std::make_unique<ChildProcess>(xvfb, mDir, std::vector<std::string>{},
                                                 std::vector<std::string>{"-displayfd", std::to_string(fd),
                                                                          "-screen", "0", "1024x768x24",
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
    std::unique_ptr<ChildProcess> mServer;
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

inline bool IsYellow(SRgb c)
{
    return c.r > 150 && c.g > 120 && c.b < 110 && c.r > c.b + 80;
}
inline bool IsTeal(SRgb c)
{
    return c.b > 110 && c.g > 90 && c.r < 110 && c.b > c.r + 50;
}
inline bool IsBrown(SRgb c)
{
    return c.r > c.b + 20 && c.r < 170 && c.g < 140;
}
inline bool IsBlue(SRgb c)
{
    return c.b > c.r + 30 && c.b > 60;
}
inline bool IsLight(SRgb c)
{
    return c.r > 150 && c.g > 140 && c.b > 120;
}
inline bool IsMenuSea(SRgb c)
{
    return c.b > 60 && c.g > 40 && c.r < 60 && c.b > c.r + 40;
}
inline bool IsClean(SRgb c)
{
    return c.b > 150 && c.g > 130 && c.b > c.r + 30;
}
inline bool IsGrey(SRgb c)
{
    return std::abs(c.r - c.b) < 16 && std::abs(c.r - c.g) < 16 && c.r > 90 && c.r < 165;
}
// Anything but the black of a screen between scenes.
inline bool IsBright(SRgb c)
{
    return std::max({c.r, c.g, c.b}) > 100;
}
// The green bar in the upper half of the bonus chapter's closing clip (colour bars).
inline bool IsBarGreen(SRgb c)
{
    return c.g > 140 && c.r < 90 && c.b < 90;
}
// The knives of the hidden-object scenes, light grey-blue.
inline bool IsKnife(SRgb c)
{
    return c.b > 150 && c.g > 140 && c.r > 130 && c.b >= c.r;
}
// The hidden-object entries and pieces of the sample.
inline bool IsPink(SRgb c)
{
    return c.r > 150 && c.b > 130 && c.g < 130 && c.r > c.g + 50;
}

// The line each start of a room logs.
inline const std::string kBack1Marker = "Start level Back_1.xml";
inline const std::string kBack2Marker = "Start level Back_2.xml";
// The bonus hall cabinet's hidden-object scene (tools/make_sample_scenes.py): its nine tools; after
// the list, the scales and the hasp, and the weight's and the padlock's places on the panel's strip.
inline const std::vector<std::array<int, 2>> kToolPieces = {{-380, 240}, {-120, 260}, {140, 250},
                                                            {390, 230},  {-420, 20},  {-150, 40},
                                                            {120, 10},   {380, -40},  {-250, -180}};
constexpr int kScales[] = {220, -170, 110, 80};
constexpr int kHasp[] = {-420, -180, 60, 70};
constexpr int kWeightCell[] = {-252, -342};
constexpr int kPadlockCell[] = {-196, -342};
// The size of a hidden-object piece (tools/make_sample_scenes.py).
constexpr int kPiece[2] = {56, 44};

// The fixture: the tools, the X server and an empty user folder; the game is started by the test.
class CPlayerHarness : public ::testing::Test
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
        fs::create_directories(mUser);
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
        mGame = std::make_unique<ChildProcess>(
            mExe, fs::path(MERROW_SOURCE_DIR) / "data" / "sample",
            std::vector<std::string>{"HOME=" + (mDir / "home").string(),
                                     "XDG_DATA_HOME=" + (mDir / "xdg").string(),
                                     "XDG_CONFIG_HOME=" + (mDir / "config").string(),
                                     "XDG_CACHE_HOME=" + (mDir / "cache").string(), "DISPLAY=" + mX.Display(),
                                     "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                     "LIBGL_ALWAYS_SOFTWARE=1", "MERROW_FRAME_CAPTURE=" + capture.string(),
                                     // No desktop on the virtual display: the extras' wallpaper
                                     // never reaches the desktop of whoever runs the tests.
                                     "XDG_CURRENT_DESKTOP=", "DESKTOP_SESSION=",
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

    // A click that leaves the pointer where it is: what the click takes follows the pointer.
    void Press(int x, int z)
    {
        MoveTo(x, z);
        std::this_thread::sleep_for(150ms);
        mX.Run(mXdotool + " mousedown 1");
        std::this_thread::sleep_for(80ms);
        mX.Run(mXdotool + " mouseup 1");
        std::this_thread::sleep_for(150ms);
    }
    // A click at a design point, as the mouse does it: move there, let the game see the cursor
    // over it for a few frames, press and release.
    void Click(int x, int z)
    {
        Press(x, z);
        // Off the object, so that the cursor hides nothing of it on the screenshots.
        MoveTo(-500, 370);
    }
    // The pointer to a design point.
    void MoveTo(int x, int z)
    {
        mX.Run(mXdotool + " mousemove " + std::to_string(mArea.ScreenX(x)) + " " +
               std::to_string(mArea.ScreenY(z)));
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
    // The tester's saved profile, read as the game reads it; false when there is none or it does not read.
    bool ReadProfile(CUserProfile& out) const
    {
        const std::string bytes = ReadAll(mUser / "Users" / "Tester.dat");
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        qelcore::ByteReader r(data);
        return !data.empty() && CUserProfiles::ReadUser(out, r);
    }
    // A profile saved as the game saves it.
    void SaveProfile(const CUserProfile& player) const
    {
        CUserProfiles profiles(mUser.string());
        profiles.Init();
        profiles.SaveUser(player);
    }
    // A strip item taken (a click on its place on the panel's strip) and used on its place in the
    // scene, whose look turns light; a player tries again when a slow frame let a click pass unseen.
    bool UseStripItem(const int cell[2], const int place[4])
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            Click(cell[0], cell[1]);
            std::this_thread::sleep_for(500ms);
            Click(place[0], place[1]);
            if (WaitShown(place[0], place[1], place[2] / 2, place[3] / 2, IsLight, true, 5s))
                return true;
        }
        return false;
    }
    bool ClickUntilLogged(const int at[2], const std::string& marker, int count)
    {
        return ClickUntil(at[0], at[1], [&] { return LogCount(marker) >= count; });
    }
    // Finds every piece of a hidden-object list until left() (the list done). A piece is clicked while
    // it shows; pieces whose line waits are switched off and show only once a line is free, so the
    // pieces are gone through again until then.
    void FindPiecesUntil(const std::function<bool()>& left, const std::vector<std::array<int, 2>>& pieces)
    {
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
    // The share of a box's pixels (centre x, z; size w, h) that differ between two screenshots.
    double Difference(const SShot& a, const SShot& b, const int box[4]) const
    {
        int differ = 0, all = 0;
        for (int dz = -box[3] / 2; dz <= box[3] / 2; dz += 2)
            for (int dx = -box[2] / 2; dx <= box[2] / 2; dx += 2)
            {
                const int sx = mArea.ScreenX(box[0] + dx), sy = mArea.ScreenY(box[1] + dz);
                const SRgb ca = a.At(sx, sy), cb = b.At(sx, sy);
                ++all;
                differ += std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b) > 60 ? 1 : 0;
            }
        return all ? static_cast<double>(differ) / all : 0.0;
    }
    // Whether something in the box moves: a later screenshot within the timeout differs from the first
    // in more than the share of the box.
    bool Moves(const int box[4], double share, std::chrono::milliseconds timeout) const
    {
        SShot first;
        if (!mX.Shot(first))
            return false;
        return WaitFor(
            [&]
            {
                SShot now;
                return mX.Shot(now) && Difference(first, now, box) > share;
            },
            timeout);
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

    // A key as the keyboard sends it (xdotool's key names: "Escape", "Return").
    void Key(const std::string& name) { mX.Run(mXdotool + " key " + name); }
    // Text typed into the focused field.
    void Type(const std::string& text) { mX.Run(mXdotool + " type --delay 60 '" + text + "'"); }

    void Quit()
    {
        RecordPeakMemory();
        // A desktop close: the game saves the player and quits through its own states.
        mGame->Signal(SIGTERM);
        Finished();
    }

    // Waits for the game's end: it exits with 0, and its logs hold no complaint.
    void Finished()
    {
        EXPECT_EQ(mGame->Wait(30s), 0);
        mGame.reset();
        // Each start writes the logs afresh: they are read after every run.
        for (const char* name : {"log.html", "soundlog.html", "videolog.html"})
            for (const std::string& c : Complaints(ReadAll(mUser / name)))
                mComplaints += std::string("\n  ") + name + ": " + c;
    }

    // The game's peak resident size so far (its last moments add nothing), and what the GL driver's
    // libraries hold resident now, the part of it that can be told apart from the game's own; the
    // largest over this test's starts goes to <build>/play-memory/<test>.txt for the benchmarks.
    void RecordPeakMemory()
    {
        const std::string proc = "/proc/" + std::to_string(mGame->Pid());
        long peak = 0, driver = 0;
        std::stringstream status(ReadAll(proc + "/status"));
        for (std::string line; std::getline(status, line);)
            std::sscanf(line.c_str(), "VmHWM: %ld", &peak);
        // smaps: a mapping's header line names its file; its "Rss:" line follows.
        std::stringstream maps(ReadAll(proc + "/smaps"));
        bool inDriver = false;
        for (std::string line; std::getline(maps, line);)
        {
            long kb = 0;
            if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                line.find('-') < line.find(' '))
                inDriver = IsDriverLibrary(line);
            else if (inDriver && std::sscanf(line.c_str(), "Rss: %ld", &kb) == 1)
                driver += kb;
        }
        mPeakKb = std::max(mPeakKb, peak);
        mDriverKb = std::max(mDriverKb, driver);
        const fs::path dir = fs::path(MERROW_BINARY_DIR) / "play-memory";
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::ofstream(dir /
                      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt"))
            << "peak_kb " << mPeakKb << "\ndriver_kb " << mDriverKb << "\nsanitized " << kSanitized << "\n";
    }
    // The software GL driver and the compiler it renders with.
    static bool IsDriverLibrary(const std::string& mapping)
    {
        for (const char* name :
             {"_dri.so", "libgallium", "libLLVM", "libGLX_mesa", "libEGL_mesa", "libglapi"})
            if (mapping.find(name) != std::string::npos)
                return true;
        return false;
    }
#if defined(__SANITIZE_ADDRESS__)
    static constexpr int kSanitized = 1; // the sanitizer's shadow and quarantine are in the peak
#else
    static constexpr int kSanitized = 0;
#endif

    long mPeakKb = 0, mDriverKb = 0;
    TempDir mDir;
    fs::path mUser = mDir / "xdg" / "Merrow" / "Sample";
    CVirtualDisplay mX{mDir.Path()};
    std::string mXvfb, mXdotool, mExe, mWindow;
    std::unique_ptr<ChildProcess> mGame;
    SDesignArea mArea;
    std::string mComplaints;
};
} // namespace merrow::test
