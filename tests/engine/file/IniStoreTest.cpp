/*
 * Exercises CIniStore against real files in a temporary folder, comparing the files byte for byte
 * after each kind of write. Reads are checked for forgiving lookup and number parsing, writes for
 * leaving comments, blank lines, spacing and line ends as they were. A store either writes each
 * change at once or, with EWrites::OnFlush, holds changes until Flush or its destruction;
 * GetWriteCount tells the two apart. Where a result must have reached the disk, a second store or
 * ReadText looks at the file instead of asking the store that wrote it.
 */
#include "engine/file/IniStore.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using qelfile::CIniStore;
namespace fs = std::filesystem;

namespace
{
// The stream is a temporary, so it is flushed and closed by the end of the statement and a store
// opened next sees the full text. Binary mode keeps line ends as given.
void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The odd lines matter: blanks around "=" and after 1280, a hex number, a word where a number is
// expected, an empty value, and a comment after the last key of [Game]. The write test repeats
// this text with its changes, so edit both together.
const char* kGameIni = "; settings of the game\n"
                       "[Video]\n"
                       "FullScreen=0\n"
                       "Width = 1280 \n"
                       "Hex=0x10\n"
                       "Wide=yes\n"
                       "Empty=\n"
                       "\n"
                       "; volumes\n"
                       "[Game]\n"
                       "SoundVolume=0.500000\n"
                       "Comma=0,5\n"
                       "PlayerName=Ann\n"
                       "; trailing comment\n";
} // namespace

TEST(IniStore, ReadsFollowThePrivateProfileRules)
{
    merrow::test::TempDir dir;
    WriteText(dir / "game.ini", kGameIni);
    CIniStore ini((dir / "game.ini").string());

    struct IntCase
    {
        const wchar_t* section;
        const wchar_t* key;
        int def;
        int expected;
    };
    // Names match without regard to case. A value that is present but not a number reads as 0
    // ("yes" gives 0, not 7), while an empty value or a missing key gives the default. Width
    // exists in [Video] only, so asking [Game] for it gives 9.
    for (const IntCase& c : {IntCase{L"Video", L"FullScreen", 1, 0}, IntCase{L"VIDEO", L"width", 0, 1280},
                             IntCase{L"Video", L"Hex", 0, 16}, IntCase{L"Video", L"Wide", 7, 0},
                             IntCase{L"Video", L"Empty", 7, 7}, IntCase{L"Video", L"Missing", 7, 7},
                             IntCase{L"Nowhere", L"Width", 9, 9}, IntCase{L"Game", L"Width", 9, 9}})
    {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key);
        EXPECT_EQ(ini.GetInt(c.section, c.key, c.def), c.expected);
    }
    EXPECT_FLOAT_EQ(ini.GetFloat(L"game", L"soundvolume", 1.0f), 0.5f);
    // Parsing stops at the comma, so "0,5" reads as 0 whatever the default is; a decimal point is
    // needed.
    EXPECT_FLOAT_EQ(ini.GetFloat(L"Game", L"Comma", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat(L"Game", L"Missing", 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat(L"Video", L"Empty", 1.0f), 1.0f);
    EXPECT_EQ(ini.GetString(L"GAME", L"PLAYERNAME", L"x"), L"Ann");
    EXPECT_EQ(ini.GetString(L"Game", L"Missing", L"x"), L"x");
    // Unlike GetInt and GetFloat, GetString treats an empty value as present and returns it
    // instead of the default.
    EXPECT_EQ(ini.GetString(L"Video", L"Empty", L"x"), L"");
}

TEST(IniStore, WritesChangeOnlyTheirLine)
{
    merrow::test::TempDir dir;
    const fs::path path = dir / "game.ini";
    WriteText(path, kGameIni);
    CIniStore ini(path.string());

    ASSERT_TRUE(ini.SetFloat(L"GAME", L"soundvolume", 0.25f));
    // The line break is dropped from the value, so the text after it stays part of PlayerName and
    // cannot become a key of its own. The wide character U+00EB is stored as the UTF-8 bytes C3
    // AB.
    ASSERT_TRUE(ini.SetString(L"Game", L"PlayerName", L"Zo\u00eb\nInjected=1"));
    // A new key goes right after the last key of its section: Height lands below "Empty=" and
    // above the blank line, and MusikVolume lands above the trailing comment.
    ASSERT_TRUE(ini.SetInt(L"video", L"Height", 720));
    ASSERT_TRUE(ini.SetFloat(L"Game", L"MusikVolume", 1.0f));
    // A section that does not exist yet is appended at the end, with a blank line before its
    // header.
    ASSERT_TRUE(ini.SetInt(L"Extra", L"Count", -3));
    EXPECT_EQ(ReadText(path), "; settings of the game\n"
                              "[Video]\n"
                              "FullScreen=0\n"
                              "Width = 1280 \n"
                              "Hex=0x10\n"
                              "Wide=yes\n"
                              "Empty=\n"
                              "Height=720\n"
                              "\n"
                              "; volumes\n"
                              "[Game]\n"
                              "SoundVolume=0.250000\n" // the file's spelling of the key stays
                              "Comma=0,5\n"
                              "PlayerName=Zo\xc3\xab"
                              "Injected=1\n"
                              "MusikVolume=1.000000\n"
                              "; trailing comment\n"
                              "\n"
                              "[Extra]\n"
                              "Count=-3\n");
    CIniStore again(path.string());
    EXPECT_EQ(again.GetString(L"game", L"playername", L""), L"Zo\u00ebInjected=1");
    // Getting the default 5 back shows that no separate Injected line was made.
    EXPECT_EQ(again.GetInt(L"Game", L"Injected", 5), 5);
    EXPECT_EQ(again.GetInt(L"extra", L"count", 0), -3);
}

TEST(IniStore, KeepsWindowsLineEndsAndAByteOrderMark)
{
    merrow::test::TempDir dir;
    const fs::path path = dir / "game.ini";
    // The byte order mark stands directly before "[Video]" and the last line has no line end. The
    // section must still be found, and adding Height must first finish the Width line, using the
    // CRLF style of the file.
    WriteText(path, "\xEF\xBB\xBF[Video]\r\nWidth=800");
    CIniStore ini(path.string());
    EXPECT_EQ(ini.GetInt(L"Video", L"Width", 0), 800);
    ASSERT_TRUE(ini.SetInt(L"Video", L"Height", 600));
    EXPECT_EQ(ReadText(path), "\xEF\xBB\xBF[Video]\r\nWidth=800\r\nHeight=600\r\n");
}

TEST(IniStore, MissingFileIsCreatedAndEmptyPathDoesNothing)
{
    merrow::test::TempDir dir;
    const fs::path path = dir / "game.ini";
    {
        // Constructing a store on a missing path already creates the file, with zero bytes.
        CIniStore ini(path.string());
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(fs::file_size(path), 0u);
        EXPECT_EQ(ini.GetInt(L"Video", L"Width", 1024), 1024);
        ASSERT_TRUE(ini.SetString(L"Game", L"PlayerName", L"Ann"));
        // In an empty file the first section gets no blank line before it, unlike [Extra] in the
        // test above.
        EXPECT_EQ(ReadText(path), "[Game]\nPlayerName=Ann\n");
    }

    // A file made by mistake for the empty path would land in the current folder, so that is moved
    // into the temporary one while the store is used. The final count of 1 is game.ini alone.
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    CIniStore none("");
    EXPECT_EQ(none.GetInt(L"Game", L"X", 4), 4);
    EXPECT_FLOAT_EQ(none.GetFloat(L"Game", L"X", 0.5f), 0.5f);
    EXPECT_EQ(none.GetString(L"Game", L"PlayerName", L"d"), L"d");
    EXPECT_FALSE(none.SetString(L"Game", L"PlayerName", L"Bob"));
    fs::current_path(before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(IniStore, WritesOnlyChangesAndABatchOnce)
{
    merrow::test::TempDir dir;
    const fs::path path = dir / "game.ini";
    WriteText(path, kGameIni);
    {
        CIniStore ini(path.string());
        // Values the file already holds (blanks around them included) write nothing.
        EXPECT_TRUE(ini.SetInt(L"Video", L"FullScreen", 0));
        // The comparison uses the trimmed value, so "Width = 1280 " counts as equal to 1280 and
        // its line is not reformatted.
        EXPECT_TRUE(ini.SetInt(L"video", L"WIDTH", 1280));
        EXPECT_EQ(ini.GetWriteCount(), 0);
        EXPECT_EQ(ReadText(path), kGameIni);
        EXPECT_TRUE(ini.SetInt(L"Video", L"FullScreen", 1));
        EXPECT_TRUE(ini.SetInt(L"Video", L"Height", 720));
        EXPECT_EQ(ini.GetWriteCount(), 2) << "immediate: each change is a write";
    }
    const std::string afterImmediate = ReadText(path);
    {
        // FullScreen goes from 1 back to 0 and Height from 720 to 768, while PlayerName is already
        // Ann. The two real changes leave in a single write, hence the count of 1 after Flush.
        CIniStore batch(path.string(), CIniStore::EWrites::OnFlush);
        EXPECT_TRUE(batch.SetInt(L"Video", L"FullScreen", 0));
        EXPECT_TRUE(batch.SetInt(L"Video", L"Height", 768));
        EXPECT_TRUE(batch.SetString(L"Game", L"PlayerName", L"Ann"));
        EXPECT_EQ(batch.GetWriteCount(), 0);
        EXPECT_EQ(ReadText(path), afterImmediate) << "nothing written before the flush";
        EXPECT_EQ(batch.GetInt(L"Video", L"Height", 0), 768) << "reads see the pending values";
        ASSERT_TRUE(batch.Flush());
        EXPECT_EQ(batch.GetWriteCount(), 1);
        EXPECT_TRUE(batch.Flush()); // nothing pending
        // Left pending on purpose: the closing brace must destroy the store before the next one
        // opens the file and expects 600.
        EXPECT_TRUE(batch.SetInt(L"Video", L"Height", 600));
    } // the rest goes at destruction
    CIniStore again(path.string());
    EXPECT_EQ(again.GetInt(L"Video", L"FullScreen", 1), 0);
    EXPECT_EQ(again.GetInt(L"Video", L"Height", 0), 600);
    EXPECT_EQ(again.GetString(L"Game", L"PlayerName", L""), L"Ann");
    {
        // Setting values equal to the stored ones leaves nothing pending, so Flush succeeds
        // without a write.
        CIniStore unchanged(path.string(), CIniStore::EWrites::OnFlush);
        EXPECT_TRUE(unchanged.SetInt(L"Video", L"Height", 600));
        EXPECT_TRUE(unchanged.SetString(L"Game", L"PlayerName", L"Ann"));
        EXPECT_TRUE(unchanged.Flush());
        EXPECT_EQ(unchanged.GetWriteCount(), 0);
    }
}
