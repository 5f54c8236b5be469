/*
 * Checks the platform helpers for folders and files against a real temporary folder: listing,
 * copying, creating and removing, and finding the user's and the process's folders. The folder
 * lookups depend on state shared by the whole process, namely environment variables and the
 * current folder. Tests that change these must put them back, through ScopedEnv or by hand, or
 * later tests would run with paths into a deleted folder.
 */
#include "engine/file/UserFolders.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using namespace qelcore::platform;
namespace fs = std::filesystem;

namespace
{
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv
{
public:
    // A null value unsets the variable. The old value is saved before the change, and as a string
    // copy, since setenv may invalidate the pointer from getenv.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // Undone newest first, because a name can be set more than once. XDG_DATA_HOME is set
        // twice below: the second entry holds the first test value, and the first entry, restored
        // last, holds the real one.
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

private:
    // An empty optional means the variable was not set, which differs from being set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};
} // namespace

TEST(UserFolders, ListFilesMatchesSuffixWithoutCaseAndSortsFolded)
{
    merrow::test::TempDir dir;
    // "dat" lacks the dot and "x.dat.bak" has the suffix in the middle, so neither may match.
    for (const char* name : {"bob.dat", "Alice.DAT", "carl.dat", "alan.Dat", "notes.txt", "dat", "x.dat.bak"})
        WriteText(dir / name, "x");
    // A folder whose name matches must be left out of the list.
    fs::create_directories(dir / "folder.dat");
    // Sorting ignores case: "alan" comes before "Alice" because a < i at the third letter. Plain
    // byte order would put the capital A first.
    EXPECT_EQ(ListFiles(dir.Str(), ".dat"),
              (std::vector<std::string>{"alan.Dat", "Alice.DAT", "bob.dat", "carl.dat"}));
    EXPECT_TRUE(ListFiles((dir / "missing").string(), ".dat").empty());
}

TEST(UserFolders, CopyNeverOverwrites)
{
    merrow::test::TempDir dir;
    WriteText(dir / "src.txt", "new");
    WriteText(dir / "old.txt", "old");
    // The result is 1 for a copy made, 0 when the destination exists and is kept, and -1 for a
    // failure.
    EXPECT_EQ(CopyFileNoOverwrite((dir / "src.txt").string(), (dir / "copy.txt").string()), 1);
    EXPECT_EQ(ReadText(dir / "copy.txt"), "new");
    EXPECT_EQ(CopyFileNoOverwrite((dir / "src.txt").string(), (dir / "old.txt").string()), 0);
    EXPECT_EQ(ReadText(dir / "old.txt"), "old");
    testing::internal::CaptureStderr();
    EXPECT_EQ(CopyFileNoOverwrite((dir / "none.txt").string(), (dir / "x.txt").string()), -1);
    // The destination's missing parent folders are not created by the copy; that counts as a
    // failure.
    EXPECT_EQ(CopyFileNoOverwrite((dir / "src.txt").string(), (dir / "no/such/x.txt").string()), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(dir / "x.txt"));
}

TEST(UserFolders, BackslashesSeparateRealPaths)
{
    merrow::test::TempDir dir;
    const std::string base = dir.Str();
    // A backslash is an ordinary file name character on Linux. Without conversion this would make
    // one oddly named folder, which the next check for the nested path would reveal.
    ASSERT_TRUE(MakeDirectories(base + "\\Merrow\\Users"));
    EXPECT_TRUE(fs::is_directory(dir / "Merrow/Users"));
    EXPECT_TRUE(MakeDirectories(base + "/Merrow/Users")); // present is fine
    WriteText(dir / "Merrow/Users/a.dat", "a");
    EXPECT_TRUE(FileAccessible(base + "\\Merrow\\Users\\a.dat"));
    EXPECT_EQ(ListFiles(base + "\\Merrow\\Users", ".DAT"), std::vector<std::string>{"a.dat"});
    EXPECT_TRUE(RemoveFile(base + "\\Merrow\\Users\\a.dat"));
    EXPECT_FALSE(FileAccessible(base + "/Merrow/Users/a.dat"));
    EXPECT_FALSE(RemoveFile(base + "/Merrow/Users/a.dat"));

    testing::internal::CaptureStderr();
    WriteText(dir / "file", "x");
    // A regular file stands where a parent folder is needed, so the call must fail.
    EXPECT_FALSE(MakeDirectories(base + "/file/sub"));
    testing::internal::GetCapturedStderr();
}

TEST(UserFolders, AppDataAndDocumentsFollowTheXdgSettings)
{
    merrow::test::TempDir dir;
    ScopedEnv env;
    // With HOME inside the temporary folder, the fallback folders these calls create stay out of
    // the real home.
    env.Set("HOME", dir.Str().c_str());
    env.Set("XDG_CONFIG_HOME", nullptr);

    // The trailing slash is removed from the result.
    env.Set("XDG_DATA_HOME", (dir.Str() + "/data/").c_str());
    EXPECT_EQ(GetAppDataFolder(), dir.Str() + "/data");
    // A relative path is ignored, as the XDG rules require, and the fallback below HOME is used
    // and created.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(GetAppDataFolder(), dir.Str() + "/.local/share");
    EXPECT_TRUE(fs::is_directory(dir / ".local/share"));

    // Must come before user-dirs.dirs is written, as it covers the fallback used when that file is
    // absent.
    EXPECT_EQ(GetDocumentsFolder(), dir.Str() + "/Documents");
    EXPECT_TRUE(fs::is_directory(dir / "Documents"));
    WriteText(dir / ".config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
    // The answer changes between two calls in one process, so the settings file must be read again
    // rather than cached. $HOME inside the value is expanded.
    EXPECT_EQ(GetDocumentsFolder(), dir.Str() + "/Papiere");
    WriteText(dir / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + dir.Str() + "/abs docs\"\n");
    // The earlier file in .config still exists, so getting "abs docs" shows that XDG_CONFIG_HOME
    // takes precedence. An absolute value with a blank in it is used as it stands.
    env.Set("XDG_CONFIG_HOME", (dir.Str() + "/cfg").c_str());
    EXPECT_EQ(GetDocumentsFolder(), dir.Str() + "/abs docs");
    EXPECT_TRUE(fs::is_directory(dir / "abs docs"));
}

TEST(UserFolders, ProcessFolders)
{
    merrow::test::TempDir dir;
    const std::string before = GetCurrentFolder();
    EXPECT_FALSE(GetExecutableFolder().empty());
    EXPECT_TRUE(fs::exists(GetExecutableFolder()));
    ASSERT_TRUE(SetCurrentFolder(dir.Str()));
    // Compared with the canonical path because the temporary folder may be reached through a
    // symbolic link, which the system resolves when reporting the current folder.
    EXPECT_EQ(fs::path(GetCurrentFolder()), fs::canonical(dir.Path()));
    EXPECT_FALSE(SetCurrentFolder(dir.Str() + "/missing"));
    // Go back before the temporary folder is removed, or the process would be left in a folder
    // that no longer exists.
    ASSERT_TRUE(SetCurrentFolder(before));
}
