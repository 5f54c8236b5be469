/*
 * Keeps a folder to one running copy with a file lock, and lets a second copy ask the first to
 * show its window over a Unix socket. The lock alone decides who runs; the socket only carries
 * requests and may be absent while the lock is held. The holder goes through Acquire, then polls
 * ServeRequests, then Release; the other side only calls SendRaise. The free functions at the end
 * wrap one process-wide holder and remember the last folder tried.
 */
#include "engine/platform/SingleInstance.h"

#include "engine/base/Log.h"
#include "engine/platform/Threads.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qelcore::platform
{
namespace
{
constexpr const char* kLockName = "instance.lock";
constexpr const char* kSocketName = "instance.sock";
constexpr const char kRaiseRequest[] = "raise\n";
constexpr int kRequestWaitMs = 100;
constexpr int kMaxRequestsPerServe = 8;
// The holder takes the lock a moment before it listens: a second copy started in that moment retries.
constexpr int kConnectAttempts = 5;
constexpr int kConnectRetryMs = 40;

// The socket's address. A folder too deep for a socket address is reached through its descriptor in
// /proc, which keeps the address short whatever the folder's length; dirFd is then open and must be
// closed by the caller.
bool SocketAddress(const std::string& folder, sockaddr_un& addr, int& dirFd)
{
    // Set before anything can fail, so that callers may pass dirFd to CloseFd on every path.
    dirFd = -1;
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    std::string path = folder + "/" + kSocketName;
    // The terminating null needs a place too: with Linux's 108-byte sun_path a path of 107
    // characters still fits and one of 108 goes through /proc.
    if (path.size() >= sizeof(addr.sun_path))
    {
        dirFd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0)
        {
            return false;
        }
        path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + kSocketName;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
    {
        close(fd);
        fd = -1;
    }
}

// A stream socket may hand the request over in pieces, so bytes are gathered until a newline, a
// full buffer, a timeout or the end of the stream.
bool ReadRequest(int fd)
{
    char buf[32];
    std::size_t have = 0;
    while (have < sizeof(buf))
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kRequestWaitMs) <= 0)
        {
            break;
        }
        const ssize_t n = read(fd, buf + have, sizeof(buf) - have);
        if (n <= 0)
        {
            break;
        }
        have += static_cast<std::size_t>(n);
        if (std::memchr(buf, '\n', have) != nullptr)
        {
            break;
        }
    }
    // sizeof counts the terminating null, so 7 - 1 = 6 bytes are compared; whatever follows them
    // is ignored.
    const std::size_t len = sizeof(kRaiseRequest) - 1;
    return have >= len && std::memcmp(buf, kRaiseRequest, len) == 0;
}

CSingleInstance gInstance;
std::string gLastFolder;
} // namespace

CSingleInstance::~CSingleInstance()
{
    Release();
}

bool CSingleInstance::Acquire(const std::string& folder)
{
    // A holder never changes folders: asking again succeeds only for the same folder string and
    // touches nothing.
    if (IsHeld())
    {
        return folder == mFolder;
    }
    const std::string lockPath = folder + "/" + kLockName;
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        QEL_LOG_ERROR(L"Single instance: cannot open %S: %S", lockPath.c_str(), std::strerror(errno));
        return false;
    }
    // The lock belongs to this open of the file, so a second CSingleInstance in the same process
    // is refused as well. EWOULDBLOCK is the ordinary answer while another copy runs and is not
    // logged.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno != EWOULDBLOCK)
        {
            QEL_LOG_ERROR(L"Single instance: cannot lock %S: %S", lockPath.c_str(), std::strerror(errno));
        }
        close(fd);
        return false;
    }
    // The lock is held from here on, so the socket failures below still answer true.
    mLockFd = fd;
    mFolder = folder;

    sockaddr_un addr;
    int dirFd = -1;
    if (!SocketAddress(folder, addr, dirFd))
    {
        QEL_LOG_WARNING(L"Single instance: no socket address in %S", folder.c_str());
        return true;
    }
    // Holding the lock, any socket file left here belongs to a copy that is gone.
    unlink(addr.sun_path);
    // Non-blocking, so that accept4 in ServeRequests returns at once when nobody is waiting.
    mListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mListenFd < 0 || bind(mListenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(mListenFd, kMaxRequestsPerServe) != 0)
    {
        QEL_LOG_WARNING(L"Single instance: cannot listen in %S: %S", folder.c_str(), std::strerror(errno));
        CloseFd(mListenFd);
    }
    // Kept open until after bind, because a /proc address resolves through this descriptor.
    CloseFd(dirFd);
    return true;
}

void CSingleInstance::Release()
{
    if (!IsHeld())
    {
        return;
    }
    // The socket file goes while the lock is still held; after the lock is given up, the file
    // could already be the next holder's.
    if (mListenFd >= 0)
    {
        CloseFd(mListenFd);
        sockaddr_un addr;
        int dirFd = -1;
        if (SocketAddress(mFolder, addr, dirFd))
        {
            unlink(addr.sun_path);
        }
        CloseFd(dirFd);
    }
    // Closing the descriptor gives the lock up.
    CloseFd(mLockFd);
    mFolder.clear();
}

int CSingleInstance::ServeRequests()
{
    if (mListenFd < 0)
    {
        return 0;
    }
    int raises = 0;
    for (int i = 0; i < kMaxRequestsPerServe; ++i)
    {
        const int client = accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
        {
            break;
        }
        if (ReadRequest(client))
        {
            ++raises;
        }
        close(client);
    }
    return raises;
}

bool CSingleInstance::SendRaise(const std::string& folder)
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt)
    {
        if (attempt > 0)
        {
            SleepMs(kConnectRetryMs);
        }
        sockaddr_un addr;
        int dirFd = -1;
        if (!SocketAddress(folder, addr, dirFd))
        {
            break;
        }
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected =
            fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
        // Saved before CloseFd, which may overwrite errno.
        const int connectErrno = errno;
        CloseFd(dirFd);
        if (connected)
        {
            const std::size_t len = sizeof(kRaiseRequest) - 1;
            // MSG_NOSIGNAL turns a connection closed by the holder into a failed send instead of a
            // SIGPIPE that would end the process.
            const bool sent = send(fd, kRaiseRequest, len, MSG_NOSIGNAL) == static_cast<ssize_t>(len);
            close(fd);
            return sent;
        }
        CloseFd(fd);
        // No socket file yet, or one without a listener, may mean that the holder is still
        // starting. Five attempts sleep at most 4 * 40 = 160 ms; other errors end the loop at
        // once.
        if (connectErrno != ENOENT && connectErrno != ECONNREFUSED)
        {
            break;
        }
    }
    QEL_LOG_WARNING(L"Single instance: the running copy in %S could not be reached", folder.c_str());
    return false;
}

bool SingleInstanceLock(const std::string& userDataFolder)
{
    // Remembered before the attempt, since RaiseOtherInstance needs the folder exactly when the
    // lock is refused.
    gLastFolder = userDataFolder;
    return gInstance.Acquire(userDataFolder);
}

bool RaiseOtherInstance()
{
    return !gLastFolder.empty() && CSingleInstance::SendRaise(gLastFolder);
}

int ServeInstanceRequests()
{
    return gInstance.ServeRequests();
}
} // namespace qelcore::platform
