/*
 * Finds the user's folders from the environment, with fallbacks, and wraps file operations on
 * POSIX calls and std::filesystem. Paths from callers pass through ToRealPath before they reach
 * the system. The two user folder getters pick a path, strip its trailing slashes and hand it to
 * MakeDirectories, but return it even when creation fails. SetCurrentFolder and
 * CurrentFolderChanges share one atomic counter.
 */
#include "engine/file/UserFolders.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace qelcore::platform
{
namespace
{
// A HOME that is set but empty counts as unset; then the password database is asked, and /tmp is
// the last resort.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

// A relative value is treated like a missing one, so callers need to test only for an empty
// string.
std::string AbsoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    return (v && v[0] == '/') ? std::string(v) : std::string();
}

// The size test keeps the root: "/" stays "/", while "/a//" becomes "/a".
std::string StripTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: "$HOME/..." or an absolute path.
std::string DocumentsFromUserDirs(const std::string& file, const std::string& home)
{
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes)
        return {};
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(in, line))
    {
        std::size_t start = line.find_first_not_of(" \t");
        // The name must be the first text on the line, so a line commented out with '#' is passed
        // over.
        if (start == std::string::npos || line.compare(start, 17, "XDG_DOCUMENTS_DIR") != 0)
            continue;
        std::size_t eq = line.find('=', start);
        std::size_t q1 = line.find('"', eq == std::string::npos ? start : eq);
        std::size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
        if (eq == std::string::npos || q2 == std::string::npos)
            continue;
        std::string value = line.substr(q1 + 1, q2 - q1 - 1);
        // "$HOME" is 5 characters: with home "/home/u", "$HOME/Docs" becomes "/home/u/Docs".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // A value that is still not absolute does not end the search; a later line may hold a
        // usable one.
        if (!value.empty() && value[0] == '/')
            return StripTrailingSlash(value);
    }
    return {};
}
} // namespace

// Replacing single bytes cannot damage a character, since multi-byte UTF-8 sequences contain no
// byte below 0x80.
std::string ToRealPath(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string ToRealPath(std::wstring_view path)
{
    return ToRealPath(WideToUtf8(path));
}

bool MakeDirectories(const std::string& path)
{
    const std::string real = ToRealPath(path);
    std::error_code ec;
    std::filesystem::create_directories(real, ec);
    // The folder's existence decides, not the result of create_directories, which is also false
    // when the folder was already there. If ec is clear and this test fails, something other than
    // a folder has the name.
    if (std::filesystem::is_directory(real))
        return true;
    QEL_LOG_ERROR(L"Cannot create folder %S: %S", real.c_str(), ec ? ec.message().c_str() : "not a folder");
    return false;
}

std::string GetAppDataFolder()
{
    std::string folder = AbsoluteEnv("XDG_DATA_HOME");
    if (folder.empty())
        folder = HomeFolder() + "/.local/share";
    folder = StripTrailingSlash(folder);
    MakeDirectories(folder);
    return folder;
}

std::string GetDocumentsFolder()
{
    // Stripped first, so that a HOME of "/home/u/" does not give "/home/u//Documents".
    const std::string home = StripTrailingSlash(HomeFolder());
    std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::string folder = DocumentsFromUserDirs(StripTrailingSlash(config) + "/user-dirs.dirs", home);
    if (folder.empty())
        folder = home + "/Documents";
    MakeDirectories(folder);
    return folder;
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix)
{
    const std::string lowSuffix = ToLowerAscii(suffix);
    struct SItem
    {
        // Folded once per name, so the sort does not have to fold at each comparison.
        std::wstring folded;
        std::string name;
    };
    std::vector<SItem> items;
    std::error_code ec;
    // An error while stepping ends the loop, and the names gathered until then are still returned.
    for (std::filesystem::directory_iterator di(ToRealPath(folder), ec), end; !ec && di != end;
         di.increment(ec))
    {
        // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
        // listing.
        std::error_code typeEc;
        if (!di->is_regular_file(typeEc))
            continue;
        std::string name = di->path().filename().string();
        // The length test comes first because substr throws when its start wraps round past the
        // end of a shorter name.
        if (name.size() < lowSuffix.size() ||
            ToLowerAscii(std::string_view(name).substr(name.size() - lowSuffix.size())) != lowSuffix)
            continue;
        // Braced initialisers run from left to right, so name is read for the folded form before
        // it is moved.
        items.push_back({FoldUser(Utf8ToWide(name)), std::move(name)});
    }
    std::sort(items.begin(), items.end(),
              [](const SItem& a, const SItem& b)
              { return a.folded != b.folded ? a.folded < b.folded : a.name < b.name; });
    std::vector<std::string> names;
    names.reserve(items.size());
    for (SItem& it : items)
        names.push_back(std::move(it.name));
    return names;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(ToRealPath(path).c_str()) == 0;
}

int CopyFileNoOverwrite(const std::string& src, const std::string& dst)
{
    const std::string from = ToRealPath(src);
    const std::string to = ToRealPath(dst);
    EOpenFailure why = EOpenFailure::None;
    const int in = OpenRegularFile(from, O_RDONLY, &why);
    if (in < 0)
    {
        QEL_LOG_ERROR(L"Cannot copy %S: %S", from.c_str(), OpenFailureText(why));
        return -1;
    }
    // O_EXCL makes "already present" and "create" one step, so an existing file is never touched.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
    {
        // Saved at once, because close may change errno.
        const int err = errno;
        ::close(in);
        if (err == EEXIST)
            return 0;
        QEL_LOG_ERROR(L"Cannot copy to %S: %S", to.c_str(), std::strerror(err));
        return -1;
    }
    bool ok = true;
    char buf[64 * 1024];
    for (;;)
    {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than asked: if 4096 of 65536 are written, the next call
        // starts at buf + 4096.
        for (ssize_t done = 0; done < n && ok;)
        {
            const ssize_t w = ::write(out, buf + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // A result of 0 counts as a failure; otherwise done would not advance and the loop
            // could run forever.
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ::close(in);
    // Some file systems report a failed write only at close, so its result counts towards success.
    if (::close(out) != 0)
        ok = false;
    if (!ok)
    {
        QEL_LOG_ERROR(L"Cannot copy %S to %S: %S", from.c_str(), to.c_str(), std::strerror(errno));
        ::unlink(to.c_str());
        return -1;
    }
    return 1;
}

bool FileAccessible(const std::string& path)
{
    return ::access(ToRealPath(path).c_str(), F_OK) == 0;
}

std::string GetExecutableFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return StripTrailingSlash(exe.parent_path().string());
}

std::string GetCurrentFolder()
{
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

namespace
{
std::atomic<unsigned> sFolderChanges{0};
} // namespace

bool SetCurrentFolder(const std::string& path)
{
    if (::chdir(ToRealPath(path).c_str()) != 0)
        return false;
    // Counted only after chdir succeeded, so a refused change does not make cached data look
    // stale.
    ++sFolderChanges;
    return true;
}

unsigned CurrentFolderChanges()
{
    return sFolderChanges.load();
}
} // namespace qelcore::platform
