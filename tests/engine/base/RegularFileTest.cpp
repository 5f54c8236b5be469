/*
 * Checks that the openers accept regular files and nothing else. One test builds a FIFO, folder,
 * socket and device link in turn, and tries the byte reader, the stream opener in four modes and a
 * log opener on each, under a guard against blocking. The main log is opened first because the
 * test later searches it for the reader's complaint. The other test follows an ordinary file
 * through create, append, exclusive create and truncate.
 */
#include "engine/base/RegularFile.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qelcore;
using namespace qelcore::platform;
namespace fs = std::filesystem;
using merrow::test::RunsWithoutBlocking;

namespace
{
std::string ReadText(const fs::path& p)
{
    // A file that can't be read gives an empty string, so a later search in it fails as an
    // expectation instead of crashing.
    auto bytes = ReadFileBytes(p.string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct SSpecial
{
    const char* what;
    bool (*make)(const fs::path&);
};

const SSpecial kSpecials[] = {
    {"FIFO", [](const fs::path& p) { return merrow::test::MakeFifo(p); }},
    {"folder", [](const fs::path& p) { return fs::create_directory(p); }},
    {"socket", [](const fs::path& p) { return merrow::test::MakeSocketFile(p); }},
    {"link to a device",
     [](const fs::path& p)
     {
         std::error_code ec;
         // The error_code overload doesn't throw; a failed link comes back as false and stops the
         // test at its assertion.
         fs::create_symlink("/dev/null", p, ec);
         return !ec;
     }},
};
} // namespace

// Every opener takes a FIFO, folder, socket or device for an absent file, at once, in every mode, and the
// reader says so in the log. Before, a FIFO blocked the open (and with it the game's start) for ever.
TEST(RegularFile, AnythingButARegularFileIsAbsentAndNeverBlocks)
{
    merrow::test::TempDir tmp;
    fs::create_directory(tmp / "logs");
    ASSERT_GE(InitDebugSystem((tmp / "logs").wstring().c_str(), L"log.html"), 0);
    for (const SSpecial& s : kSpecials)
    {
        SCOPED_TRACE(s.what);
        // Each kind gets a path of its own, so the log search at the end of the loop can't match
        // an entry left by an earlier kind.
        const fs::path p = tmp / (std::string("x_") + s.what);
        ASSERT_TRUE(s.make(p));
        const std::vector<fs::path> fifos = {p};
        EXPECT_TRUE(RunsWithoutBlocking([&] { EXPECT_FALSE(ReadFileBytes(p.string()).has_value()); }, fifos));
        for (const char* mode : {"rb", "wb", "ab", "r+b"})
        {
            SCOPED_TRACE(mode);
            // Starts as None so that NotRegular below proves the opener wrote the reason.
            EOpenFailure why = EOpenFailure::None;
            std::FILE* f = nullptr;
            EXPECT_TRUE(RunsWithoutBlocking([&] { f = OpenRegularStream(p.string(), mode, &why); }, fifos));
            EXPECT_EQ(f, nullptr);
            if (f)
                std::fclose(f);
            EXPECT_EQ(why, EOpenFailure::NotRegular);
            EXPECT_STREQ(OpenFailureText(why), "not a regular file");
        }
        // A log file of such a name is refused too; its entries go to stderr.
        const fs::path folder = tmp / (std::string("log_") + s.what);
        fs::create_directory(folder);
        ASSERT_TRUE(s.make(folder / "videolog.html"));
        // Zero counts as success here, so the check below fails if the call never stores its
        // result.
        int result = 0;
        EXPECT_TRUE(RunsWithoutBlocking(
            [&] { result = qelvideo::InitDebugSystemVideo(folder.wstring().c_str(), L"videolog.html"); },
            {folder / "videolog.html"}));
        EXPECT_LT(result, 0);
        EXPECT_NE(ReadText(tmp / "logs" / "log.html").find(p.string() + " is not a regular file"),
                  std::string::npos);
    }
    ShutdownDebugSystem();

    EOpenFailure why = EOpenFailure::None;
    // A path with nothing behind it reports Missing, which keeps it apart from NotRegular although
    // both opens fail.
    EXPECT_EQ(OpenRegularFile((tmp / "absent").string(), O_RDONLY, &why), -1);
    EXPECT_EQ(why, EOpenFailure::Missing);
}

TEST(RegularFile, ARegularFileOpensBlockingAndCloseOnExec)
{
    merrow::test::TempDir tmp;
    const fs::path p = tmp / "game.ini";
    EOpenFailure why = EOpenFailure::Other;
    std::FILE* f = OpenRegularStream(p.string(), "wb", &why);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(why, EOpenFailure::None);
    EXPECT_EQ(std::fputs("[Video]\n", f), 1);
    // An open may use O_NONBLOCK to avoid waiting on a FIFO, but the stream handed out must not
    // keep it.
    EXPECT_EQ(::fcntl(fileno(f), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fileno(f), F_GETFD) & FD_CLOEXEC, 0);
    std::fclose(f);

    // "wb" truncates, "ab" appends, "x" refuses an existing file.
    f = OpenRegularStream(p.string(), "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("Width=1\n", f);
    std::fclose(f);
    EXPECT_EQ(ReadText(p), "[Video]\nWidth=1\n");
    // The reason still holds None from the first open, because the append passed no pointer; Other
    // must therefore come from this call.
    EXPECT_EQ(OpenRegularStream(p.string(), "wbx", &why), nullptr);
    EXPECT_EQ(why, EOpenFailure::Other);
    f = OpenRegularStream(p.string(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(ReadText(p), "");
}
