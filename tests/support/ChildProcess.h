#pragma once
// Runs an executable in a folder with extra environment and arguments, for tests that drive the real
// game. Open descriptors without close-on-exec are inherited.
// The extra entries come before the inherited ones, so they win where both name the same variable.
// A process still running when the object goes is killed and reaped.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace merrow::test
{
class ChildProcess
{
public:
    ChildProcess(const std::string& exe, const std::filesystem::path& cwd, std::vector<std::string> env,
                 std::vector<std::string> args = {})
    {
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = exe;
        std::vector<char*> argv = {program.data()};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        mStarted = posix_spawn(&mPid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess()
    {
        if (mStarted && !mExited)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return mStarted; }
    pid_t Pid() const { return mPid; }
    bool Running()
    {
        if (mStarted && !mExited && waitpid(mPid, &mStatus, WNOHANG) == mPid)
            mExited = true;
        return mStarted && !mExited;
    }
    void Signal(int sig)
    {
        if (Running())
            kill(mPid, sig);
    }
    // The exit code, or -1 when the process did not end in time or died by a signal.
    int Wait(std::chrono::milliseconds timeout)
    {
        for (auto end = std::chrono::steady_clock::now() + timeout; Running();)
        {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return mExited && WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : -1;
    }
    // Asks the process to end the way a desktop close does, then waits as Wait does.
    int Stop(std::chrono::milliseconds timeout)
    {
        Signal(SIGTERM);
        return Wait(timeout);
    }

private:
    pid_t mPid = -1;
    int mStatus = 0;
    bool mStarted = false;
    bool mExited = false;
};
} // namespace merrow::test
