// Starts the real executable offscreen on the bundled sample, waits for its main menu, captures that
// frame, closes the window the way a desktop does, and checks the clean end and the files the game
// leaves behind.
#include "engine/render/ImageCodec.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogFiles.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using merrow::test::Complaints;
using merrow::test::ReadAll;

TEST(ShellStartTest, StartsTheSampleToTheMainMenuAndClosesCleanly)
{
    const char* exe = std::getenv("MERROW_EXE");
    ASSERT_NE(exe, nullptr);
    const fs::path sample = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";
    merrow::test::TempDir dir;
    const fs::path capture = dir / "menu.png";
    const fs::path user = dir / "xdg" / "Merrow" / "Sample";
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "xdg").string(),
                                          "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          "ALSOFT_DRIVERS=null"};
    std::vector<std::string> firstEnv = env;
    firstEnv.push_back("MERROW_FRAME_CAPTURE=" + capture.string());
    merrow::test::ChildProcess game(exe, sample, firstEnv);
    ASSERT_TRUE(game.Started());

    // The capture is written once the main menu has been drawn.
    auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!fs::exists(capture) && game.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(capture)) << ReadAll(user / "log.html");
    std::this_thread::sleep_for(100ms);

    // The main menu's backdrop is drawn: the sea blue at the top of the screen, above the menu panel.
    const std::string png = ReadAll(capture);
    qelcore::SImage frame;
    std::string error;
    ASSERT_TRUE(
        qelcore::DecodeImage(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), frame, error))
        << error;
    ASSERT_GT(frame.width, 0);
    ASSERT_GT(frame.height, 0);
    const std::size_t at = (static_cast<std::size_t>(frame.height / 8) * frame.width + frame.width / 2) * 4;
    const int b = frame.bgra[at], g = frame.bgra[at + 1], r = frame.bgra[at + 2];
    EXPECT_TRUE(b > 60 && g > 40 && r < 60 && b > r + 40) << "pixel (" << r << ", " << g << ", " << b << ")";

    // A second copy on the same user folder ends at once, leaving the logs and settings alone.
    const std::string logBefore = ReadAll(user / "log.html");
    const std::string iniBefore = ReadAll(user / "game.ini");
    {
        merrow::test::ChildProcess second(exe, sample, env);
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.Wait(20s), 0);
    }
    EXPECT_EQ(ReadAll(user / "game.ini"), iniBefore);
    EXPECT_EQ(ReadAll(user / "log.html").substr(0, logBefore.size()), logBefore);

    // A desktop close: the game saves and quits through its own states.
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(30s), 0);

    const std::string log = ReadAll(user / "log.html");
    EXPECT_NE(log.find("Start game [OK]."), std::string::npos);
    EXPECT_NE(log.find("Game Release OK."), std::string::npos);
    EXPECT_NE(log.find("WinApp. OK."), std::string::npos);
    // Nothing the sample holds is missing or refused, in any of the three logs.
    std::string complaints;
    for (const char* name : {"log.html", "soundlog.html", "videolog.html"})
    {
        ASSERT_TRUE(fs::exists(user / name)) << name;
        for (const std::string& c : Complaints(ReadAll(user / name)))
            complaints += std::string("\n  ") + name + ": " + c;
    }
    EXPECT_TRUE(complaints.empty()) << complaints;
    const std::string ini = ReadAll(user / "game.ini");
    for (const char* key :
         {"[Video]", "FullScreen=", "Width=", "[Game]", "SoundVolume=1.000000", "PlayerName="})
        EXPECT_NE(ini.find(key), std::string::npos) << key << " in\n" << ini;
}
} // namespace

// A FIFO named game.ini or progressInfo held the start for ever, deaf to SIGTERM; temporaries of saves
// killed before their rename piled up. Now the FIFOs count as absent and the temporaries go at start-up.
TEST(ShellStartTest, FifoPlayerFilesDoNotHoldTheStartAndStaleTemporariesGo)
{
    const char* exe = std::getenv("MERROW_EXE");
    ASSERT_NE(exe, nullptr);
    const fs::path sample = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";
    merrow::test::TempDir dir;
    const fs::path capture = dir / "menu.png";
    const fs::path user = dir / "xdg" / "Merrow" / "Sample";
    fs::create_directories(user / "Users");
    ASSERT_TRUE(merrow::test::MakeFifo(user / "game.ini"));
    ASSERT_TRUE(merrow::test::MakeFifo(user / "progressInfo"));
    const std::vector<fs::path> stale = {user / "game.ini.tmp4242_0", user / "Users" / "Anna.usr.tmp17_3"};
    for (const fs::path& p : stale)
        std::ofstream(p) << "torn";
    std::ofstream(user / "Users" / "notes.tmp") << "kept";
    merrow::test::ChildProcess game(exe, sample,
                                    {"XDG_DATA_HOME=" + (dir / "xdg").string(), "SDL_VIDEODRIVER=offscreen",
                                     "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                     "MERROW_FRAME_CAPTURE=" + capture.string()});
    ASSERT_TRUE(game.Started());
    auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!fs::exists(capture) && game.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(capture)) << ReadAll(user / "log.html");
    EXPECT_EQ(game.Stop(30s), 0);

    const std::string log = ReadAll(user / "log.html");
    EXPECT_NE(log.find("game.ini is not a regular file"), std::string::npos) << log;
    EXPECT_NE(log.find("progressInfo is not a regular file"), std::string::npos) << log;
    for (const fs::path& p : stale)
    {
        EXPECT_FALSE(fs::exists(p)) << p;
        EXPECT_NE(log.find(p.filename().string()), std::string::npos) << p;
    }
    EXPECT_TRUE(fs::exists(user / "Users" / "notes.tmp"));
    EXPECT_EQ(fs::status(user / "game.ini").type(), fs::file_type::fifo);
}
