#pragma once
// Data and player files are opened only when they are regular files. A FIFO, device or socket of the
// same name would block the open or the first read for ever (and a blocked open ignores SIGTERM), so
// the open itself never blocks: O_NONBLOCK until fstat has shown a regular file. Every descriptor is
// close-on-exec, so programs the game starts (the browser for a link) inherit none of them.

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace qelcore::platform
{
enum class EOpenFailure
{
    None,
    Missing,    // nothing of that name (or a folder on the way is missing)
    NotRegular, // a folder, FIFO, device or socket
    Other,      // errno tells
};

// open(2) flags (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, ...); mode for a file created. A descriptor of
// a regular file in blocking mode, or -1 with why set (errno kept for Other). Logs nothing.
int OpenRegularFile(const std::string& path, int flags, EOpenFailure* why = nullptr, mode_t mode = 0666);
// The same with an fopen mode ("rb", "wb", "ab", "r+b", "x" for exclusive). Null with why set.
std::FILE* OpenRegularStream(const std::string& path, const char* mode, EOpenFailure* why = nullptr);
// Text for a log line: "not a regular file", "not found" or strerror(errno).
const char* OpenFailureText(EOpenFailure why);
} // namespace qelcore::platform
