#include "engine/base/AtomicFile.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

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
