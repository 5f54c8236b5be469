/*
 * Runs helper programs as child processes and collects their exit status. Both public calls start
 * the child through Spawn, which arranges its descriptors, and reap it through WaitExit:
 * RunAndWait on the calling thread after draining the optional output pipe, SpawnDetached on a
 * thread of its own.
 */
#include "engine/platform/ChildProcess.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qelcore::platform
{
namespace
{
// Starts argv; outFd (>= 0) becomes its standard output. Answers the child's id, -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, int outFd, int closeFd)
{
    if (argv.empty())
    {
        return -1;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
    {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // The argument array must end in a null pointer; the others point into argv, which outlives
    // the spawn call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
    {
        // The duplicate made on standard output does not inherit close-on-exec, so it survives
        // although the pipe itself was opened with O_CLOEXEC.
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    }
    if (closeFd >= 0)
    {
        posix_spawn_file_actions_addclose(&actions, closeFd);
    }
    // Engine files are close-on-exec; this also keeps out any descriptor a library left inheritable.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
    {
        QEL_LOG_WARNING(L"Cannot start %S: %S", argv[0].c_str(), std::strerror(err));
        return -1;
    }
    return pid;
}

int WaitExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            return -1;
        }
    }
    // A child ended by a signal has no exit status and answers -1, the same as one that never
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

int RunAndWait(const std::vector<std::string>& argv, std::string* stdoutText)
{
    int pipeFds[2] = {-1, -1};
    if (stdoutText != nullptr)
    {
        stdoutText->clear();
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
        {
            return -1;
        }
    }
    const pid_t pid = Spawn(argv, pipeFds[1], pipeFds[0]);
    if (pipeFds[1] >= 0)
    {
        // The parent's write end has to go first: read reports end of file only when no write end
        // is left open, so the loop below would otherwise never finish.
        close(pipeFds[1]);
    }
    if (pipeFds[0] >= 0)
    {
        char buf[4096];
        ssize_t n = 0;
        // Output is drained before the wait, since a child blocked on a full pipe would never
        // exit.
        while (pid >= 0 && ((n = read(pipeFds[0], buf, sizeof(buf))) > 0 || (n < 0 && errno == EINTR)))
        {
            if (n > 0)
            {
                stdoutText->append(buf, static_cast<std::size_t>(n));
            }
        }
        close(pipeFds[0]);
    }
    return pid < 0 ? -1 : WaitExit(pid);
}

bool SpawnDetached(const std::vector<std::string>& argv)
{
    const pid_t pid = Spawn(argv, -1, -1);
    if (pid < 0)
    {
        return false;
    }
    std::thread([pid] { WaitExit(pid); }).detach();
    return true;
}
} // namespace qelcore::platform
