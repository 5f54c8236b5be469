// Starts the game offscreen on the bundled sample, in each of its languages, lets it reach the main
// menu, closes it the way a desktop does, and reads its logs: a start and quit on the sample data
// warns about nothing and reports nothing missing.
#include "tests/support/ChildProcess.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <chrono>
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

const fs::path kSample = fs::path(MERROW_SOURCE_DIR) / "data" / "sample";

using merrow::test::Complaints;
using merrow::test::ReadAll;

class SampleStart : public ::testing::TestWithParam<std::string>
{
};

TEST_P(SampleStart, ReachesTheMainMenuAndQuitsWithoutComplaints)
{
    const char* exe = std::getenv("MERROW_EXE");
    ASSERT_NE(exe, nullptr);
    merrow::test::TempDir dir;

    // The sample as shipped, or a copy whose configuration picks another language.
    fs::path game = kSample;
    const std::string lang = GetParam();
    if (lang != "en")
    {
        game = dir / "game";
        fs::copy(kSample, game, fs::copy_options::recursive);
        std::string config = ReadAll(game / "DataLoc" / "config.xml");
        const std::string from = "<DefaultLanguage Name=\"en\"/>";
        const auto at = config.find(from);
        ASSERT_NE(at, std::string::npos);
        config.replace(at, from.size(), "<DefaultLanguage Name=\"" + lang + "\"/>");
        std::ofstream(game / "DataLoc" / "config.xml", std::ios::binary) << config;
    }

    const fs::path capture = dir / "menu.png";
    const fs::path user = dir / "xdg" / "Merrow" / "Sample";
    merrow::test::ChildProcess run(exe, game,
                                   {"XDG_DATA_HOME=" + (dir / "xdg").string(), "SDL_VIDEODRIVER=offscreen",
                                    "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                    "MERROW_FRAME_CAPTURE=" + capture.string()});
    ASSERT_TRUE(run.Started());
    for (auto deadline = std::chrono::steady_clock::now() + 90s;
         !fs::exists(capture) && run.Running() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(capture)) << ReadAll(user / "log.html");
    // A few frames of the menu with its sounds running.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(run.Stop(60s), 0);

    const std::string log = ReadAll(user / "log.html");
    EXPECT_NE(log.find("Start game [OK]."), std::string::npos) << log;
    EXPECT_NE(log.find("WinApp. OK."), std::string::npos);
    std::vector<std::string> complaints;
    for (const char* name : {"log.html", "soundlog.html", "videolog.html"})
        for (const std::string& c : Complaints(ReadAll(user / name)))
            complaints.push_back(std::string(name) + ": " + c);
    std::string all;
    for (const std::string& c : complaints)
        all += "\n  " + c;
    EXPECT_TRUE(complaints.empty()) << all;
}

// A SaveDir that would leave the user data folder is refused with a warning: logs, game.ini and the
// profiles go to the user data folder itself, nothing is written where "../../x" points.
TEST(SampleStartSaveDir, AFolderOutsideTheUserDataFolderIsRefused)
{
    const char* exe = std::getenv("MERROW_EXE");
    ASSERT_NE(exe, nullptr);
    merrow::test::TempDir dir;
    const fs::path game = dir / "game";
    fs::copy(kSample, game, fs::copy_options::recursive);
    std::string config = ReadAll(game / "DataLoc" / "config.xml");
    const std::string from = "<SaveDir Value=\"Sample\"/>";
    const auto at = config.find(from);
    ASSERT_NE(at, std::string::npos);
    config.replace(at, from.size(), "<SaveDir Value=\"../../x\"/>");
    std::ofstream(game / "DataLoc" / "config.xml", std::ios::binary) << config;

    const fs::path capture = dir / "menu.png";
    const fs::path user = dir / "xdg" / "Merrow";
    merrow::test::ChildProcess run(exe, game,
                                   {"XDG_DATA_HOME=" + (dir / "xdg").string(), "SDL_VIDEODRIVER=offscreen",
                                    "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                    "MERROW_FRAME_CAPTURE=" + capture.string()});
    ASSERT_TRUE(run.Started());
    for (auto deadline = std::chrono::steady_clock::now() + 90s;
         !fs::exists(capture) && run.Running() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(capture)) << ReadAll(user / "log.html");
    EXPECT_EQ(run.Stop(60s), 0);

    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_TRUE(fs::exists(user / "game.ini"));
    const std::vector<std::string> complaints = Complaints(ReadAll(user / "log.html"));
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_EQ(complaints[0].rfind("warning: SaveDir &quot;../../x&quot; of DataLoc\\config.xml", 0), 0u)
        << complaints[0];
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleStart, ::testing::Values("en", "ru"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(SampleStartLog, ComplaintsAreWarningAndErrorRowsOnly)
{
    const std::string html =
        "<tr class=\"info\"><td>0.1</td><td>Info</td><td>Init. OK.</td><td>a.cpp:1</td></tr>\n"
        "<tr class=\"warning\"><td>0.2</td><td>Warning</td><td>No text k/t</td><td>b.cpp:2</td></tr>\n"
        "<tr class=\"error\"><td>0.3</td><td>Error</td><td>Update game.</td><td>c.cpp:3</td></tr>\n"
        "<tr class=\"error\"><td>0.4</td><td>Error</td><td>Xml file not found: "
        "x.xml</td><td>d.cpp:4</td></tr>\n";
    // The quit's own report is no exception: an error row at the end of a start is a complaint.
    EXPECT_EQ(Complaints(html),
              (std::vector<std::string>{"warning: No text k/t (b.cpp:2)", "error: Update game. (c.cpp:3)",
                                        "error: Xml file not found: x.xml (d.cpp:4)"}));
}
} // namespace
