/*
 * Replaces whole files in one step, reads whole files back and clears up after interrupted writes.
 * Both write overloads go through WriteAtomic, which fills a new temporary file beside the target,
 * syncs it, renames it over the target and then syncs the folder. The temporary name built there
 * is the pattern IsAtomicTemporaryName parses and RemoveStaleAtomicTemporaries uses to choose what
 * to delete, so the two must change together.
 */
#include "engine/base/AtomicFile.h"

#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qelcore::platform
{
namespace
{
std::atomic<bool> gCrashBeforeRename{false};
// Keeps the temporary names of one process apart, also between threads; the process id in the name
// keeps processes apart.
std::atomic<unsigned> gTempCounter{0};

std::string FolderOf(const std::string& path)
{
    // A bare name lies in the current folder, and "/a" lies in "/", where the text before the
    // slash would be empty.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    // write may take fewer bytes than asked, so the loop moves on by what was taken until nothing
    // is left.
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; some file systems refuse fsync on a folder, which is harmless.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

bool WriteAtomic(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (path.empty() || path.back() == '/')
        return false;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        // The temporary file shares the target's folder because rename cannot move a file across
        // file systems.
        temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(gTempCounter++);
        // O_EXCL refuses a name that already exists, so a leftover file is not overwritten; the
        // next attempt takes the next counter value.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // The replacement keeps the permission bits of the file it replaces (never set-id bits).
    struct stat old;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 0777);
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor does not leak, and its own failure
    // also counts as a failed save.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
    {
        ::unlink(temp.c_str());
        return false;
    }
    // Unlike the failure paths around it, this one leaves the temporary file on disk, as a real
    // crash would.
    if (gCrashBeforeRename.load())
        return false;
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    // The file is already replaced by now, so a folder that cannot be synced does not change the
    // answer.
    SyncFolder(FolderOf(path));
    return true;
}
} // namespace

bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return WriteAtomic(path, bytes.data(), bytes.size());
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes)
{
    return WriteAtomic(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path)
{
    EOpenFailure why = EOpenFailure::None;
    const int fd = OpenRegularFile(path, O_RDONLY, &why);
    if (fd < 0)
    {
        if (why == EOpenFailure::NotRegular)
            QEL_LOG_WARNING(L"%S is not a regular file; it is taken as absent", path.c_str());
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[65536];
    bool bad = false;
    for (;;)
    {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // Zero is the end of the file; a negative count is a read error, and the bytes
            // gathered so far are then dropped.
            bad = n < 0;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (bad)
        return std::nullopt;
    return out;
}

bool IsAtomicTemporaryName(std::string_view name)
{
    // "<file>.tmp<pid>_<n>"
    const std::size_t tmp = name.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp == 0)
        return false;
    std::string_view rest = name.substr(tmp + 4);
    // "save.dat.tmp412_7" leaves "412_7" and passes. "412" has no underscore and "4_1_2" has a
    // second one among the digits, so both fail.
    const std::size_t under = rest.find('_');
    auto digits = [](std::string_view d)
    {
        if (d.empty())
            return false;
        for (char c : d)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    return under != std::string_view::npos && digits(rest.substr(0, under)) && digits(rest.substr(under + 1));
}

int RemoveStaleAtomicTemporaries(const std::string& folder)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec))
    {
        // A separate error code keeps one unreadable entry from ending the walk, which stops as
        // soon as ec is set. is_regular_file looks through a link at its target, so the is_symlink
        // test is what spares links.
        std::error_code typeEc;
        // Symbolic links are neither followed nor removed: only files this code made are.
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc) ||
            !IsAtomicTemporaryName(it->path().filename().string()))
            continue;
        const std::string path = it->path().string();
        if (::unlink(path.c_str()) == 0)
        {
            ++removed;
            QEL_LOG_INFO(L"Stale temporary file of an interrupted save removed: %S", path.c_str());
        }
        else
            QEL_LOG_WARNING(L"Stale temporary file %S cannot be removed: %S", path.c_str(),
                            std::strerror(errno));
    }
    return removed;
}

void SetAtomicWriteCrashBeforeRename(bool on)
{
    gCrashBeforeRename.store(on);
}
} // namespace qelcore::platform
