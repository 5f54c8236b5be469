/*
 * Opens a path only if it is a regular file, without waiting on a FIFO. OpenRegularFile opens in
 * non-blocking mode, checks the type of what it got and then restores blocking mode;
 * OpenRegularStream translates an fopen mode and wraps that descriptor in a stream. A failure
 * leaves its cause in errno as well as in why. OpenFailureText reads errno for Other, so call it
 * before anything else can change errno.
 */
#include "engine/base/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelcore::platform
{
namespace
{
int FlagsOf(const char* mode)
{
    if (!mode || !*mode)
        return O_RDONLY;
    // The plus may stand anywhere: "w+b" and "wb+" both give O_RDWR with O_CREAT and O_TRUNC.
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    switch (mode[0])
    {
    case 'w':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        flags = plus ? O_RDWR : O_RDONLY;
        break;
    }
    if (std::strchr(mode, 'x'))
        flags |= O_EXCL;
    return flags;
}

// fdopen takes the access part only; creation and truncation happened at the open.
std::string StreamMode(const char* mode)
{
    std::string out;
    // Letters outside the list, such as the 'x' already handled by O_EXCL, are left out: "wbx"
    // becomes "wb".
    for (const char* c = mode && *mode ? mode : "r"; *c; ++c)
        if (std::strchr("rwab+", *c))
            out += *c;
    return out;
}

void Set(EOpenFailure* why, EOpenFailure value)
{
    if (why)
        *why = value;
}
} // namespace

int OpenRegularFile(const std::string& path, int flags, EOpenFailure* why, mode_t mode)
{
    Set(why, EOpenFailure::None);
    int fd = -1;
    do
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        // A FIFO opened for writing without a reader, or a folder opened for writing.
        if (errno == ENXIO || errno == EISDIR)
            Set(why, EOpenFailure::NotRegular);
        else
            Set(why, errno == ENOENT || errno == ENOTDIR ? EOpenFailure::Missing : EOpenFailure::Other);
        return -1;
    }
    struct stat st;
    // Asks the descriptor, not the path, so the object checked is the one opened even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
    {
        // close may overwrite errno, so the cause is saved across it.
        const int err = errno;
        ::close(fd);
        errno = err;
        Set(why, EOpenFailure::Other);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
    {
        ::close(fd);
        errno = EINVAL;
        Set(why, EOpenFailure::NotRegular);
        return -1;
    }
    // Removes O_NONBLOCK alone and keeps the other status flags, such as O_APPEND.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
    {
        const int err = errno;
        ::close(fd);
        errno = err;
        Set(why, EOpenFailure::Other);
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularStream(const std::string& path, const char* mode, EOpenFailure* why)
{
    const int fd = OpenRegularFile(path, FlagsOf(mode), why);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, StreamMode(mode).c_str());
    if (!f)
    {
        // A failed fdopen does not take over the descriptor, so it is closed here; after success
        // fclose on the stream closes it.
        const int err = errno;
        ::close(fd);
        errno = err;
        Set(why, EOpenFailure::Other);
    }
    return f;
}

const char* OpenFailureText(EOpenFailure why)
{
    switch (why)
    {
    case EOpenFailure::None:
        return "no failure";
    case EOpenFailure::Missing:
        return "not found";
    case EOpenFailure::NotRegular:
        return "not a regular file";
    case EOpenFailure::Other:
        break;
    }
    return std::strerror(errno);
}
} // namespace qelcore::platform
