#include "engine/base/AtomicFile.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qelcore::platform;
namespace fs = std::filesystem;

namespace
{
std::string Read(const fs::path& p)
{
    auto bytes = ReadFileBytes(p.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}
std::size_t EntryCount(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}
} // namespace

TEST(AtomicFile, ReplacesContentOrLeavesTheOldFile)
{
    merrow::test::TempDir tmp;
    const fs::path file = tmp / "game.ini";
    EXPECT_TRUE(WriteFileAtomic(file.string(), std::string("old")));
    EXPECT_EQ(Read(file), "old");
    EXPECT_TRUE(WriteFileAtomic(file.string(), std::vector<std::uint8_t>{'n', 'e', 'w', 0, 1}));
    EXPECT_EQ(Read(file), std::string("new\0\1", 5));
    EXPECT_EQ(EntryCount(tmp.Path()), 1u);

    // A crash before the rename keeps the old file; the temporary stays behind as it would.
    SetAtomicWriteCrashBeforeRename(true);
    EXPECT_FALSE(WriteFileAtomic(file.string(), std::string("torn")));
    SetAtomicWriteCrashBeforeRename(false);
    EXPECT_EQ(Read(file), std::string("new\0\1", 5));
    EXPECT_EQ(EntryCount(tmp.Path()), 2u);

    // A failing write (the folder is missing) reports false and creates nothing.
    EXPECT_FALSE(WriteFileAtomic((tmp / "no" / "such.ini").string(), std::string("x")));
    EXPECT_FALSE(ReadFileBytes((tmp / "absent").string()).has_value());
    EXPECT_FALSE(ReadFileBytes(tmp.Str()).has_value()); // a folder is not a file
}

TEST(AtomicFile, ARenameFailureRemovesTheTemporary)
{
    merrow::test::TempDir tmp;
    const fs::path target = tmp / "Users";
    fs::create_directories(target / "inside"); // a non-empty folder cannot be renamed over
    EXPECT_FALSE(WriteFileAtomic(target.string(), std::string("x")));
    EXPECT_EQ(EntryCount(tmp.Path()), 1u);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
}

// A replace keeps the old file's permission bits (before, every save gave 0666 less the umask); a new
// file gets the default.
TEST(AtomicFile, TheReplacementKeepsThePermissionBitsOfTheOldFile)
{
    merrow::test::TempDir tmp;
    const fs::path file = tmp / "progressInfo";
    const mode_t oldMask = ::umask(022);
    EXPECT_TRUE(WriteFileAtomic(file.string(), std::string("a")));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
    for (const int bits : {0600, 0640, 0444, 0604})
    {
        SCOPED_TRACE(bits);
        fs::permissions(file, fs::perms(bits));
        EXPECT_TRUE(WriteFileAtomic(file.string(), std::string("b")));
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(bits));
        EXPECT_EQ(Read(file), "b");
    }
    ::umask(oldMask);
}

// Temporaries of killed replaces, in the folder and below it, go; everything else stays, including
// names that only look alike.
TEST(AtomicFile, StaleTemporariesAreRemovedAndNothingElse)
{
    merrow::test::TempDir tmp;
    fs::create_directories(tmp / "Users" / "deep");
    SetAtomicWriteCrashBeforeRename(true);
    for (const fs::path& p : {tmp / "game.ini", tmp / "Users" / "Anna.usr", tmp / "Users" / "deep" / "x"})
        EXPECT_FALSE(WriteFileAtomic(p.string(), std::string("torn")));
    SetAtomicWriteCrashBeforeRename(false);
    const std::vector<std::string> keep = {"game.ini", "log.html", "a.tmp",        "b.tmp12",  "c.tmp12_",
                                           "d.tmp_3",  ".tmp1_2",  "e.tmp1_2.bak", "f.tmpx_1", "g.TMP1_2"};
    for (const std::string& name : keep)
        std::ofstream(tmp / name) << "keep";
    fs::create_directory(tmp / "h.tmp1_2"); // a folder of that name is not ours
    fs::create_symlink(tmp / "game.ini", tmp / "i.tmp1_2");
    for (const char* name : {"game.ini.tmp5_0", "Anna.usr.tmp123_45"})
        EXPECT_TRUE(IsAtomicTemporaryName(name)) << name;
    for (const std::string& name : keep)
        EXPECT_FALSE(IsAtomicTemporaryName(name)) << name;

    EXPECT_EQ(RemoveStaleAtomicTemporaries(tmp.Str()), 3);
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(tmp.Path()))
        left.push_back(e.path().lexically_relative(tmp.Path()).string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = keep;
    expected.insert(expected.end(), {"Users", "Users/deep", "h.tmp1_2", "i.tmp1_2"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(RemoveStaleAtomicTemporaries((tmp / "absent").string()), 0);
}
