// Data and player files that are not regular files, and the descriptors the file layer leaves open.
#include "tests/support/SpecialFiles.h"

#include "engine/base/Log.h"
#include "engine/file/File.h"
#include "engine/file/FileSystem.h"
#include "engine/file/IniStore.h"
#include "engine/file/UserFolders.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using namespace qelfile;
namespace fs = std::filesystem;
using merrow::test::RunsWithoutBlocking;

namespace
{
// Creates the parent folders first, so a test can name a nested path directly.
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

// One way of opening a file by name. The text labels failures through SCOPED_TRACE, and the
// function does its own checks, since the loop looks only at blocking and at the FIFO afterwards.
struct SOpener
{
    const char* what;
    // Opens or reads the FIFO at p (in the game folder root) and checks it was taken as absent.
    std::function<void(const fs::path& root, const fs::path& p)> run;
};

// Each entry must leave the FIFO at p when it returns, because the loop then checks that a FIFO is
// still there. New openers of data or player files belong in this table.
const SOpener kOpeners[] = {
    {"CFile::OpenReal rb",
     [](const fs::path&, const fs::path& p) { EXPECT_FALSE(CFile().OpenReal(p, "rb")); }},
    {"CFile::OpenReal wb",
     [](const fs::path&, const fs::path& p) { EXPECT_FALSE(CFile().OpenReal(p, "wb")); }},
    {"CFile::OpenFS", [](const fs::path&, const fs::path& p)
     { EXPECT_FALSE(CFile().OpenFS(p.filename().wstring(), 1, nullptr, 1, CATEGORY_ALL)); }},
    {"InsertPack", [](const fs::path&, const fs::path& p)
     { EXPECT_LT(CFileSystem::GetCurrent().InsertPack(p.filename().wstring()), 0); }},
    {"CIniStore",
     [](const fs::path&, const fs::path& p)
     {
         // An unreadable store acts like one without values: reads give the default 640 and the
         // write reports failure.
         CIniStore ini(p.string());
         EXPECT_EQ(ini.GetInt(L"Video", L"Width", 640), 640);
         EXPECT_FALSE(ini.SetInt(L"Video", L"Width", 800)); // the FIFO is not replaced
     }},
    {"CopyFileNoOverwrite",
     [](const fs::path& root, const fs::path& p)
     {
         // The result is the failure code -1, and no empty destination may be left behind.
         EXPECT_EQ(qelcore::platform::CopyFileNoOverwrite(p.string(), (root / "copy").string()), -1);
         EXPECT_FALSE(fs::exists(root / "copy"));
     }},
    {"user-dirs.dirs",
     [](const fs::path& root, const fs::path& p)
     {
         // The FIFO has to carry the name that GetDocumentsFolder looks for, so it is moved to
         // cfg/user-dirs.dirs and XDG_CONFIG_HOME is pointed there. With HOME set to root,
         // ignoring it must give the fallback root/Documents.
         fs::create_directories(root / "cfg");
         fs::rename(p, root / "cfg" / "user-dirs.dirs");
         // Copied into a string because setenv may invalidate the pointer that getenv returned.
         const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
         setenv("HOME", root.c_str(), 1);
         setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
         EXPECT_EQ(qelcore::platform::GetDocumentsFolder(), (root / "Documents").string());
         setenv("HOME", home.c_str(), 1);
         unsetenv("XDG_CONFIG_HOME");
         // Moved back for the loop's check of the FIFO at its first path.
         fs::rename(root / "cfg" / "user-dirs.dirs", p);
     }},
};
} // namespace

// Before, a FIFO of a data or player file's name held the opener (and the game's start) for ever.
TEST(SpecialFiles, AFifoIsTakenAsAbsentByEveryOpener)
{
    merrow::test::TempDir tmp;
    // Not used by name below: the InsertPack entry goes through CFileSystem::GetCurrent().
    CFileSystem fsys(tmp.Str());
    // Stderr is collected over the whole loop, so the check at the end needs the message from at
    // least one opener, not from each.
    testing::internal::CaptureStderr();
    for (const SOpener& o : kOpeners)
    {
        SCOPED_TRACE(o.what);
        const fs::path fifo = tmp / "game.ini";
        ASSERT_TRUE(merrow::test::MakeFifo(fifo));
        // Both places where the FIFO can be during a run are passed along: game.ini, and the path
        // the last entry moves it to.
        EXPECT_TRUE(
            RunsWithoutBlocking([&] { o.run(tmp.Path(), fifo); }, {fifo, tmp / "cfg" / "user-dirs.dirs"}));
        // Catches an opener that replaced the FIFO with a regular file, as a "wb" open or an INI
        // write might.
        EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
        fs::remove(fifo);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
}

// Nothing the file layer opens may reach a program the game starts.
TEST(SpecialFiles, OpenFilesAreCloseOnExec)
{
    merrow::test::TempDir tmp;
    CFileSystem fsys(tmp.Str());
    WriteText(tmp / "data.bin", "data");
    {
        int err = 0;
        zip_t* z = zip_open((tmp / "Game.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        static const char kText[] = "in the pack";
        // With the last argument 0, libzip neither copies nor frees the buffer, and it reads it
        // only in zip_close, so the text has to live until then. The size leaves out the
        // terminating null.
        zip_source_t* src = zip_source_buffer(z, kText, sizeof kText - 1, 0);
        ASSERT_GE(zip_file_add(z, "Data/Inside.txt", src, ZIP_FL_ENC_UTF_8), 0);
        // The archive is written to disk here, so this must come before InsertPack.
        ASSERT_EQ(zip_close(z), 0);
    }
    // Both files stay open until the descriptors are listed; closing one earlier would leave its
    // open mode unchecked.
    CFile reader, writer;
    ASSERT_TRUE(reader.OpenReal((tmp / "data.bin").string(), "rb"));
    ASSERT_TRUE(writer.OpenReal((tmp / "out.bin").string(), "wb"));
    ASSERT_GE(fsys.InsertPack(L"Game.zip"), 0);
    ASSERT_GE(qelcore::InitDebugSystem(tmp.Path().wstring().c_str(), L"log.html"), 0);
    ASSERT_GE(qelsound::InitDebugSystemSound(tmp.Path().wstring().c_str(), L"soundlog.html"), 0);
    EXPECT_EQ(ReadText(tmp / "data.bin"), "data");
    // Must run while reader, writer, the pack and both logs are open, hence before
    // ShutdownDebugSystem.
    const std::vector<std::string> inheritable = merrow::test::InheritableFilesUnder(tmp.Path());
    qelcore::ShutdownDebugSystem();
    EXPECT_TRUE(inheritable.empty()) << testing::PrintToString(inheritable);
    // The entry was stored as "Data/Inside.txt", so this also covers lookup without regard to case
    // and with backslashes.
    auto bytes = fsys.ReadFile(L"data\\inside.txt");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "in the pack");
}
