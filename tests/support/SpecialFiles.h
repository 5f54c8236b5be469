#pragma once
// Files that are not regular files (FIFOs, folders, sockets), a bounded run for code that must not
// block on them, and the descriptors of this process that a started program would inherit.

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace merrow::test
{
inline bool MakeFifo(const std::filesystem::path& p)
{
    return ::mkfifo(p.c_str(), 0600) == 0;
}

// A bound Unix socket at p; the descriptor is closed at once, the socket file stays.
inline bool MakeSocketFile(const std::filesystem::path& p)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string s = p.string();
    if (fd < 0 || s.size() >= sizeof(addr.sun_path))
        return false;
    s.copy(addr.sun_path, s.size());
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

// Runs fn on a thread and answers whether it ended within timeout. When it did not (blocked on a
// FIFO), every FIFO in release is opened from both ends to let it go, so the test can end.
inline bool RunsWithoutBlocking(const std::function<void()>& fn,
                                const std::vector<std::filesystem::path>& release,
                                std::chrono::milliseconds timeout = std::chrono::milliseconds(3000))
{
    std::packaged_task<void()> task(fn);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    const bool ended = done.wait_for(timeout) == std::future_status::ready;
    // A blocked writer is let go by a reader kept open (closing it would raise SIGPIPE); a blocked
    // reader by a writer that closes at once (the reader then sees the end of the file).
    std::vector<int> held;
    if (!ended)
        for (const auto& p : release)
        {
            if (const int r = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); r >= 0)
                held.push_back(r);
            if (const int w = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); w >= 0)
                ::close(w);
        }
    worker.join();
    for (int fd : held)
        ::close(fd);
    return ended;
}

// The targets of this process's descriptors below folder that are not close-on-exec.
inline std::vector<std::string> InheritableFilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    const std::string prefix = std::filesystem::weakly_canonical(folder).string();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec))
    {
        std::error_code linkEc;
        const std::string target = std::filesystem::read_symlink(e.path(), linkEc).string();
        if (linkEc || target.rfind(prefix, 0) != 0)
            continue;
        const int fd = std::stoi(e.path().filename().string());
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0)
            out.push_back(target);
    }
    return out;
}
} // namespace merrow::test
