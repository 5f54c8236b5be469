// Starts the real executable offscreen, waits for its main menu, captures that frame, closes the
// window the way a desktop does, and checks the clean end and the files the game leaves behind.
#include "engine/core/GameCore.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG header; 0 x 0 when it is not one.
std::pair<int, int> PngSize(const std::string& png)
{
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](std::size_t at)
    {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

class CGameProcess
{
public:
    CGameProcess(const std::string& exe, const fs::path& cwd, const std::vector<std::string>& extraEnv)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = exe;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        mStarted = posix_spawn(&mPid, exe.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CGameProcess()
    {
        if (mStarted && !mExited)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    bool Started() const { return mStarted; }
    void Signal(int sig) { kill(mPid, sig); }
    // The exit code, or -1 when the process did not end in time or died by a signal.
    int Wait(std::chrono::milliseconds timeout)
    {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end)
        {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid)
            {
                mExited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    bool Running()
    {
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid)
            mExited = true;
        return !mExited;
    }

private:
    pid_t mPid = -1;
    bool mStarted = false;
    bool mExited = false;
};

TEST(ShellStartTest, StartsToTheMainMenuAndClosesCleanly)
{
    {
        qelgame::SCoreOptions options;
        options.videoDriver = qelgame::SCoreOptions::EVideoDriver::Offscreen;
        options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
        qelgame::CGameCore core(options);
        if (!core.GetWindow() || !core.GetRender())
            GTEST_SKIP() << "the engine core hands out no window or render system yet";
    }
    const char* exe = std::getenv("MERROW_EXE");
    ASSERT_NE(exe, nullptr);
    merrow::test::TempDir dir;
    const fs::path capture = dir / "menu.png";
    const fs::path user = dir / "xdg" / "Merrow" / "Shell Test";
    CGameProcess game(exe, fs::path(MERROW_FIXTURES) / "shell" / "game",
                      {"XDG_DATA_HOME=" + (dir / "xdg").string(), "SDL_VIDEODRIVER=offscreen",
                       "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                       "MERROW_FRAME_CAPTURE=" + capture.string()});
    ASSERT_TRUE(game.Started());

    // The capture is written once the main menu has been drawn.
    auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!fs::exists(capture) && game.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(fs::exists(capture)) << ReadAll(user / "log.html");
    std::this_thread::sleep_for(100ms);
    auto [w, h] = PngSize(ReadAll(capture));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);

    // A second copy on the same user folder ends at once, leaving the logs and settings alone.
    const std::string logBefore = ReadAll(user / "log.html");
    const std::string iniBefore = ReadAll(user / "game.ini");
    {
        CGameProcess second(exe, fs::path(MERROW_FIXTURES) / "shell" / "game",
                            {"XDG_DATA_HOME=" + (dir / "xdg").string(), "SDL_VIDEODRIVER=offscreen",
                             "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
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
    EXPECT_NE(log.find("WinApp. OK."), std::string::npos);
    EXPECT_EQ(log.find("Init game"), std::string::npos) << "a start-up step failed";
    EXPECT_TRUE(fs::exists(user / "soundlog.html"));
    EXPECT_TRUE(fs::exists(user / "videolog.html"));
    const std::string ini = ReadAll(user / "game.ini");
    EXPECT_NE(ini.find("[Video]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FullScreen="), std::string::npos) << ini;
    EXPECT_NE(ini.find("SoundVolume=1.000000"), std::string::npos) << ini;
}
} // namespace
