/*
 * Exercises name lookup over a small game tree built in a temporary folder. A name is tried
 * relative to the root, then in folders registered for the asked categories, then in packs, with
 * language sources ahead of base ones. The contents of each file say where it came from, so a read
 * shows which source won. Several tests repeat a lookup after changing the disk, the folders or
 * the packs, because results are remembered. CFile reaches all this through the current file
 * system, which the last test follows as objects come and go.
 */
#include "engine/file/FileSystem.h"

#include "engine/file/File.h"
#include "engine/file/UserFolders.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zip.h>

using qelfile::CFile;
using qelfile::CFileSystem;
using namespace qelfile;
namespace fs = std::filesystem;

namespace
{
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A zip of (entry name, contents) made with libzip.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    fs::create_directories(path.parent_path());
    int err = 0;
    // Truncation starts from an empty archive even if the path already exists.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : entries)
    {
        // The last argument, 0, leaves the buffer with the caller, and libzip reads it only when
        // the archive is closed. The entries must therefore outlive zip_close.
        zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written to disk here, so a failed write shows up at this point and not when
    // adding entries.
    ASSERT_EQ(zip_close(z), 0);
}

std::string ReadText(CFileSystem& fs, const std::wstring& name, std::uint32_t mask = CATEGORY_ALL)
{
    auto bytes = fs.ReadFile(name, mask);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

class FileSystemTest : public ::testing::Test
{
protected:
    // The spellings differ in case on purpose, as in Wall.PNG and wall.png, so lookups can't
    // succeed by exact match alone.
    void SetUp() override
    {
        WriteText(root / "Data/Level/Back_5.xml", "level");
        WriteText(root / "Data/Models/V_GP.qelm", "model");
        WriteText(root / "Data/Textures/Wall.PNG", "wall-base");
        WriteText(root / "Data/Textures/Only.png", "only-folder");
        WriteText(root / "DataLoc/En/Textures/wall.png", "wall-en");
        WriteText(root / "Data/Xml/BaseSetings.xml", "settings");
        WriteText(root / "Outside.txt", "root-file");
    }

    // The order of these members matters: the root is derived from the temporary folder and the
    // file system from the root. Destruction runs backwards, so the folder outlives its user.
    merrow::test::TempDir dir;
    fs::path root = dir.Path() / "Game";
    CFileSystem fsys{root.string()};
};
} // namespace

TEST_F(FileSystemTest, NamesMatchWithoutRegardToCaseOrSlash)
{
    for (const wchar_t* name : {L"Data\\Level\\Back_5.xml", L"data/level/back_5.XML",
                                L"DATA\\level/BACK_5.xml", L".\\Data\\\\Level\\Back_5.xml"})
    {
        SCOPED_TRACE(testing::Message() << name);
        auto r = fsys.Resolve(name);
        ASSERT_TRUE(r.has_value());
        // The result carries the spelling on disk, not the one asked for.
        EXPECT_EQ(r->realPath, (root / "Data/Level/Back_5.xml").string());
    }
    EXPECT_FALSE(fsys.FileExist(L"Data\\Level")); // a folder is not a file
    EXPECT_FALSE(fsys.FileExist(L"Data\\Level\\Back_6.xml"));
    EXPECT_FALSE(fsys.FileExist(L""));
}

TEST_F(FileSystemTest, CategoryFoldersFindBareNamesLanguageFoldersFirst)
{
    // The second argument ranks a folder: the language folder below is inserted with 1 and goes
    // ahead of those inserted with 0.
    fsys.InsertPath(L"Data\\Models", 0, CATEGORY_MODELS);
    fsys.InsertPath(L"Data\\Textures", 0, CATEGORY_TEXTURES);
    fsys.InsertPath(L"data\\xml", 0, CATEGORY_XML);
    fsys.InsertPath(L"DataLoc\\En\\Textures", 1, CATEGORY_TEXTURES); // inserted last, searched first

    EXPECT_EQ(ReadText(fsys, L"v_gp.QELM", CATEGORY_MODELS), "model");
    // The model exists, but its folder isn't registered for either category in the mask.
    EXPECT_FALSE(fsys.FileExist(L"V_GP.qelm", nullptr, 1, CATEGORY_TEXTURES | CATEGORY_XML));
    EXPECT_EQ(ReadText(fsys, L"V_GP.qelm", CATEGORY_TEXTURES | CATEGORY_MODELS), "model");
    // A folder part that names nothing falls back to the file name in the category folder.
    EXPECT_EQ(ReadText(fsys, L"Some\\Where\\V_GP.QELM", CATEGORY_MODELS), "model");
    EXPECT_EQ(ReadText(fsys, L"WALL.png", CATEGORY_TEXTURES), "wall-en");
    // The language folder has no such file, so the search goes on to the base folder.
    EXPECT_EQ(ReadText(fsys, L"only.PNG", CATEGORY_TEXTURES), "only-folder");
    EXPECT_EQ(ReadText(fsys, L"BaseSetings.xml", CATEGORY_ALL), "settings");
    // Relative to the root comes before every category folder.
    EXPECT_EQ(ReadText(fsys, L"data\\textures\\wall.png", CATEGORY_TEXTURES), "wall-base");

    wchar_t out[260] = L"";
    ASSERT_TRUE(fsys.FileExist(L"wall.png", out, 1, CATEGORY_TEXTURES, 0));
    EXPECT_EQ(std::wstring(out), (root / "DataLoc/En/Textures/wall.png").wstring());

    fsys.Release();
    // Release drops the registered folders, and the file doesn't lie directly in the root, so its
    // bare name finds nothing.
    EXPECT_FALSE(fsys.FileExist(L"V_GP.qelm"));
}

TEST_F(FileSystemTest, NamesLeavingTheirRootAreRefusedAndLogged)
{
    // Placed just outside the root so that the first two names point at a real file; the refusal
    // must come from the name, not from absence. Likewise, Outside.txt exists in the root and
    // would be found if a leading slash or drive were simply stripped.
    WriteText(dir.Path() / "Secret.txt", "secret");
    fsys.InsertPath(L"Data\\Textures", 0, CATEGORY_TEXTURES);
    for (const wchar_t* name : {L"..\\Secret.txt", L"Data\\..\\..\\Secret.txt", L"/etc/hostname",
                                L"\\Outside.txt", L"C:\\Outside.txt"})
    {
        SCOPED_TRACE(testing::Message() << name);
        // Captured anew for each name, so every refusal has to log its own line.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(fsys.FileExist(name, nullptr, 1, CATEGORY_ALL, 0));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("leaves its search root"), std::string::npos);
    }
    EXPECT_LT(fsys.InsertPath(L"..\\Elsewhere", 0, CATEGORY_TEXTURES), 0);
}

TEST_F(FileSystemTest, ListingsAndResolvedNamesAreReadOnceUntilInvalidated)
{
    // This miss comes before the file is created, so the folder's listing is read without it.
    EXPECT_FALSE(fsys.FileExist(L"data\\level\\new.xml"));
    EXPECT_EQ(ReadText(fsys, L"data\\level\\back_5.xml"), "level");
    // Data folders do not change while the game runs: what was read is kept.
    WriteText(root / "Data/Level/New.xml", "new");
    fs::rename(root / "Data/Level/Back_5.xml", root / "Data/Level/Moved.xml");
    EXPECT_FALSE(fsys.FileExist(L"data\\level\\new.xml"));
    wchar_t out[260] = L"";
    // The file has been renamed, yet it is still reported. The spelling differs from the earlier
    // lookup, so a remembered name alone wouldn't explain the answer.
    ASSERT_TRUE(fsys.FileExist(L"DATA\\Level\\BACK_5.xml", out));
    EXPECT_EQ(std::wstring(out), (root / "Data/Level/Back_5.xml").wstring())
        << "the listing is the cached one";

    fsys.InvalidateCache();
    EXPECT_EQ(ReadText(fsys, L"data\\level\\new.xml"), "new");
    // After invalidation the old name is gone and the renamed file is found.
    EXPECT_FALSE(fsys.FileExist(L"data\\level\\back_5.xml"));
    EXPECT_EQ(ReadText(fsys, L"data\\level\\moved.XML"), "level");
}

TEST_F(FileSystemTest, RememberedNamesKeepCaseRulesAndFollowNewFoldersAndPacks)
{
    // Two spellings of one name: each spelling is remembered for itself, the exact one winning.
    WriteText(root / "Data/Case/Tex.png", "upper");
    // The two files can exist side by side only on a case-sensitive file system.
    WriteText(root / "Data/Case/tex.png", "lower");
    // Written before the first lookup, so the misses below are due to the pack not being inserted
    // yet.
    WriteZip(root / "Packs/Game.zip", {{"Data/Level/Back_9.xml", "level-9"}});
    // TEX.PNG matches neither file exactly and gets the upper-case one. The first two spellings
    // are then asked again, to show that this answer didn't replace theirs.
    struct
    {
        const wchar_t* name;
        const char* text;
    } cases[] = {{L"data\\case\\Tex.png", "upper"},
                 {L"data\\case\\tex.png", "lower"},
                 {L"data\\case\\TEX.PNG", "upper"},
                 {L"data\\case\\Tex.png", "upper"},
                 {L"data\\case\\tex.png", "lower"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(fsys, c.name), c.text) << testing::PrintToString(std::wstring(c.name));

    // A miss is remembered per mask and pack flag, and forgotten when a folder or a pack is added.
    EXPECT_FALSE(fsys.FileExist(L"v_gp.qelm", nullptr, 1, CATEGORY_MODELS));
    // The same name and mask have just missed; the next read succeeds only if that miss is
    // forgotten.
    fsys.InsertPath(L"Data\\Models", 0, CATEGORY_MODELS);
    EXPECT_EQ(ReadText(fsys, L"v_gp.qelm", CATEGORY_MODELS), "model");
    EXPECT_FALSE(fsys.FileExist(L"v_gp.qelm", nullptr, 1, CATEGORY_TEXTURES));

    EXPECT_FALSE(fsys.FileExist(L"data\\level\\back_9.xml"));
    ASSERT_GE(fsys.InsertPack(L"Packs\\Game.zip"), 0);
    EXPECT_EQ(ReadText(fsys, L"data\\level\\back_9.xml"), "level-9");
    // The same name was just found with packs allowed, so a remembered hit must not answer when
    // they are excluded.
    EXPECT_FALSE(fsys.FileExist(L"data\\level\\back_9.xml", nullptr, 0)) << "packs not asked";
    EXPECT_EQ(ReadText(fsys, L"DATA/Level/Back_9.XML"), "level-9");

    fsys.Release();
    EXPECT_FALSE(fsys.FileExist(L"data\\level\\back_9.xml"));
    EXPECT_FALSE(fsys.FileExist(L"v_gp.qelm", nullptr, 1, CATEGORY_MODELS));
}

TEST_F(FileSystemTest, EmptyRootIsTheCurrentFolderFollowedThroughSetCurrentFolder)
{
    WriteText(dir.Path() / "Other/Outside.txt", "other-root");
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end.
    const std::string before = qelcore::platform::GetCurrentFolder();
    ASSERT_TRUE(qelcore::platform::SetCurrentFolder(root.string()));
    CFileSystem here;
    EXPECT_EQ(ReadText(here, L"OUTSIDE.TXT"), "root-file");
    ASSERT_TRUE(qelcore::platform::SetCurrentFolder((dir.Path() / "Other").string()));
    // The same name is asked again after the move, so an answer remembered for the old folder must
    // not be reused.
    EXPECT_EQ(ReadText(here, L"OUTSIDE.TXT"), "other-root");
    ASSERT_TRUE(qelcore::platform::SetCurrentFolder(before));
}

TEST_F(FileSystemTest, PacksAreSearchedAfterFoldersLanguagePacksFirst)
{
    // Only.png is in a folder and in this pack, and the stone texture is in both packs, so each
    // order of search has a case that shows it.
    WriteZip(root / "Packs/Game.zip", {{"Data/Textures/Only.png", "only-pack"},
                                       {"Data/Textures/Stone.PNG", "stone-base"},
                                       {"Data/Level/Back_9.xml", "level-9"}});
    WriteZip(root / "Packs/En.zip", {{"data/textures/stone.png", "stone-en"}});
    fsys.InsertPath(L"Data\\Textures", 0, CATEGORY_TEXTURES);
    ASSERT_GE(fsys.InsertPack(L"packs\\GAME.ZIP"), 0);
    // Inserted last but with 1, which puts it ahead of the base pack.
    ASSERT_GE(fsys.InsertPack(L"Packs\\En.zip", 1), 0);

    EXPECT_EQ(ReadText(fsys, L"only.png", CATEGORY_TEXTURES), "only-folder"); // the folder wins
    EXPECT_EQ(ReadText(fsys, L"Stone.png", CATEGORY_TEXTURES), "stone-en");   // folder\name in the pack
    EXPECT_EQ(ReadText(fsys, L"DATA\\LEVEL\\back_9.XML"), "level-9");
    EXPECT_FALSE(fsys.FileExist(L"Stone.png", nullptr, 1, CATEGORY_MODELS));
    EXPECT_FALSE(fsys.FileExist(L"DATA\\LEVEL\\back_9.XML", nullptr, 0, CATEGORY_ALL)); // packs not asked

    CFile f;
    ASSERT_TRUE(f.OpenFS(L"data/level/BACK_9.xml", 1, nullptr, 1, CATEGORY_ALL));
    // The contents are "level-9", seven bytes: reading five leaves two, and seeking to 6 leaves
    // one. Position 8 lies past the end and is refused.
    EXPECT_EQ(f.GetSize(), 7u);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "level");
    EXPECT_EQ(f.Read(buf, 16), 2u); // short at the end
    EXPECT_TRUE(f.Seek(6));
    EXPECT_EQ(f.Read(buf, 16), 1u);
    EXPECT_FALSE(f.Seek(8));

    fsys.Release();
    EXPECT_FALSE(fsys.FileExist(L"Data\\Level\\Back_9.xml"));
}

TEST_F(FileSystemTest, BadPacksFail)
{
    WriteText(root / "Packs/Broken.zip", "this is not a zip archive");
    // The failures are expected to be logged; capturing keeps those lines out of the test output,
    // and the text is dropped afterwards.
    testing::internal::CaptureStderr();
    EXPECT_LT(fsys.InsertPack(L"Packs\\Broken.zip"), 0);
    EXPECT_LT(fsys.InsertPack(L"Packs\\Missing.zip"), 0);
    // Fails on its name, which leaves the root, whereas the first pack fails on its contents and
    // the second on its absence.
    EXPECT_LT(fsys.InsertPack(L"..\\Game.zip"), 0);
    testing::internal::GetCapturedStderr();
}

TEST_F(FileSystemTest, CFileReadsRealFilesThroughTheCurrentFileSystem)
{
    // OpenFS takes no file system, so the fixture's object must be the current one; constructing
    // it is enough for that.
    ASSERT_EQ(&CFileSystem::GetCurrent(), &fsys);
    // The category comes from this argument, not from the folder's name: models registered for
    // animations are found only under that mask.
    fsys.InsertPath(L"Data\\Models", 0, CATEGORY_ANIMATIONS);
    CFile f;
    EXPECT_FALSE(f.OpenFS(L"v_gp.qelm", 1, nullptr, 1, CATEGORY_TEXTURES));
    ASSERT_TRUE(f.OpenFS(L"v_gp.qelm", 1, nullptr, 1, CATEGORY_ANIMATIONS));
    std::vector<std::uint8_t> all;
    char c = 0;
    // Moves the position to 1, so the next read shows that ReadAll still delivers all five bytes.
    EXPECT_EQ(f.Read(&c, 1), 1u);
    ASSERT_TRUE(f.ReadAll(all)); // from the start, whatever the position
    EXPECT_EQ(std::string(all.begin(), all.end()), "model");
    // ReadAll leaves the position at the end, so nothing remains to be read.
    EXPECT_EQ(f.Read(&c, 1), 0u);
    EXPECT_FALSE(f.Seek(6));
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    // Reading after Close yields no bytes instead of failing harder.
    EXPECT_EQ(f.Read(&c, 1), 0u);

    testing::internal::CaptureStderr();
    // The same name and mask opened with 1 above; only the 2 makes the difference.
    EXPECT_FALSE(f.OpenFS(L"v_gp.qelm", 2, nullptr, 1, CATEGORY_ANIMATIONS)); // reading only
    testing::internal::GetCapturedStderr();
}

TEST(FileSystemCurrent, FallsBackToABuiltInOneWhenNoneIsCurrent)
{
    // On the heap so that it can be destroyed in the middle of the test, while it is current.
    CFileSystem* a = new CFileSystem("/nonexistent-a");
    EXPECT_EQ(&CFileSystem::GetCurrent(), a);
    delete a;
    CFileSystem& fallback = CFileSystem::GetCurrent();
    EXPECT_TRUE(fallback.GetRoot().empty());
    CFileSystem b("/nonexistent-b");
    CFileSystem::SetCurrent(nullptr);
    // The address is compared: the built-in object is one and the same each time, not a new one
    // per request.
    EXPECT_EQ(&CFileSystem::GetCurrent(), &fallback);
    // Becoming current again needs this call, since b lost that place when null was set.
    CFileSystem::SetCurrent(&b);
    EXPECT_EQ(&CFileSystem::GetCurrent(), &b);
}
