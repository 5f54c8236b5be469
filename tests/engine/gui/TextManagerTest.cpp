/*
 * Runs the text manager over XML files from the fixtures folder: overriding by later files,
 * lookups that find nothing, files that fail to load, and group roots that decide where a name is
 * found. Each test builds its own file system and manager. The warning test also starts the debug
 * log in a temporary folder and counts messages in the file.
 */
#include "engine/gui/TextManager.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/file/FileSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

using qelgame::CTextManager;

namespace
{
// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Count(const std::string& haystack, const std::string& needle)
{
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// Returns the raw bytes of the main log, or an empty string if the file cannot be opened, in which
// case the counts of 1 fail.
std::string ReadLog()
{
    std::ifstream in(qelcore::LogFilePath(qelcore::ELogChannel::Main), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixtures folder is the game root; the text files sit in text\.
class TextManagerTest : public ::testing::Test
{
protected:
    qelfile::CFileSystem fs{MERROW_FIXTURES};
    CTextManager texts;
};
} // namespace

TEST_F(TextManagerTest, LaterFilesOverrideAndLineBreaksAreKept)
{
    ASSERT_TRUE(texts.Load(L"text\\Base.xml"));
    EXPECT_EQ(texts.GetText(L"Menu", L"Play"), L"Play");
    EXPECT_EQ(texts.GetText(L"Hints", L"Play"), L"Click to play & win"); // tables are separate
    EXPECT_EQ(texts.GetText(L"Menu", L"Two"), L"Line one\nLine two");

    // Other letter case and the other slash than the name used elsewhere for this file: both must
    // resolve.
    ASSERT_TRUE(texts.Load(L"TEXT/override.XML"));
    EXPECT_EQ(texts.GetText(L"Menu", L"Play"), L"Start");
    EXPECT_EQ(texts.GetText(L"Menu", L"Quit"), L"Quit"); // keys the later file lacks stay

    // Table and key names are exact.
    EXPECT_EQ(texts.GetText(L"menu", L"Quit"), L"");
    EXPECT_EQ(texts.GetText(L"Menu", L"quit"), L"");

    // An empty table name means the default table; the record form reads the same.
    TiXmlDocument cfg;
    // The element handed to LoadDefaultInitText belongs to cfg, which stays alive throughout the
    // call.
    ASSERT_TRUE(cfg.Parse("<Text><DefaultInit Table=\"Menu\"/></Text>"));
    texts.LoadDefaultInitText(cfg.RootElement()->FirstChildElementUpper("DefaultInit"));
    EXPECT_EQ(texts.GetText(L"", L"Quit"), L"Quit");
    qelgame::SInitInfoKeyText key;
    qelcore::CopyTruncate(key.key, 100, L"Play");
    // The table field is still empty here, so the key is read from Menu, the default table set
    // above.
    EXPECT_EQ(texts.GetText(key), L"Start");
    qelcore::CopyTruncate(key.table, 100, L"Hints");
    EXPECT_EQ(texts.GetText(key), L"Click to play & win");
}

TEST_F(TextManagerTest, MissingKeyGivesEmptyTextAndOneWarning)
{
    merrow::test::TempDir dir;
    ASSERT_GE(qelcore::InitDebugSystem(dir.Path().wstring().c_str(), L"log.html"), 0);
    ASSERT_TRUE(texts.Load(L"text\\Base.xml"));
    EXPECT_EQ(texts.GetText(L"Menu", L"Nothing"), L"");
    // The same lookup again on purpose: the log must hold one warning for it, not two.
    EXPECT_EQ(texts.GetText(L"Menu", L"Nothing"), L"");
    EXPECT_EQ(texts.GetText(L"NoTable", L"Nothing"), L"");
    // Read while the log is still running, so the warnings must already have reached the disk.
    const std::string log = ReadLog();
    qelcore::ShutdownDebugSystem();
    EXPECT_EQ(Count(log, "No text Nothing in table Menu"), 1u);
    EXPECT_EQ(Count(log, "No text Nothing in table NoTable"), 1u);
}

TEST_F(TextManagerTest, BadFilesFailAlone)
{
    ASSERT_TRUE(texts.Load(L"text\\Base.xml"));
    for (const wchar_t* bad : {L"text\\Broken.xml", L"text\\WrongRoot.xml", L"text\\Missing.xml", L""})
    {
        EXPECT_FALSE(texts.Load(bad)) << bad;
        // Checked after every bad file, since a partial load could either lose the good entries or
        // add new ones.
        EXPECT_EQ(texts.GetText(L"Menu", L"Quit"), L"Quit") << bad; // nothing of the bad file is kept
        EXPECT_EQ(texts.GetText(L"Menu", L"Extra"), L"") << bad;
    }
    EXPECT_FALSE(texts.Load(nullptr));
    EXPECT_TRUE(texts.Load(L"text\\Override.xml"));
    EXPECT_EQ(texts.GetText(L"Menu", L"Play"), L"Start");
}

TEST_F(TextManagerTest, RootsInOrderAndReloadAfterLanguageChange)
{
    texts.AddGroupRoot(L"text\\Loc");
    ASSERT_TRUE(texts.Load(L"Menu.xml"));
    EXPECT_EQ(texts.GetText(L"Menu", L"Play"), L"Play (en)");
    ASSERT_TRUE(texts.Load(L"text\\Base.xml")); // a name the roots do not hold is taken as given

    // A language change: forget everything, then the language's roots first.
    texts.Release();
    EXPECT_EQ(texts.GetText(L"Menu", L"Quit"), L"");
    // The trailing separator is accepted. This root comes first, so its Menu.xml wins over the
    // English one in the root added next.
    texts.AddGroupRoot(L"text\\Loc\\ru\\");
    texts.AddGroupRoot(L"text\\Loc");
    ASSERT_TRUE(texts.Load(L"Menu.xml"));
    EXPECT_EQ(texts.GetText(L"Menu", L"Play"), L"Играть");
    // Quit came from Base.xml, which is not loaded again after Release.
    EXPECT_EQ(texts.GetText(L"Menu", L"Quit"), L"");
}
