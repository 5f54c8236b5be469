/*
 * Checks CIniFile against a real file in a temporary folder. The fixture points the global
 * user-data folder and the configured file name there, so an ini object built in a test opens that
 * folder's game.ini unless the test clears the name first. Values set on one object are read back
 * through another, after a flush or the end of the first one's scope, which proves that they
 * reached the disk. The batch test goes through WriteVideoSettings as well and compares inode
 * numbers to see whether the file was replaced.
 */
#include "src/shell/IniFile.h"

#include "engine/base/TextCodec.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/TempDir.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace
{
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class IniFileTest : public ::testing::Test
{
protected:
    IniFileTest()
    {
        mUserDataFolder = qelcore::Utf8ToWide(mDir.Str());
        mAppConfig.IniFileName = L"game.ini";
    }
    // The configuration is a global that outlives the fixture, so the name is cleared for the
    // tests that run later in the same process.
    ~IniFileTest() override { mAppConfig.IniFileName.clear(); }

    merrow::test::TempDir mDir;
};

TEST_F(IniFileTest, CreatesTheFileAndReadsDefaults)
{
    CIniFile ini;
    EXPECT_TRUE(std::filesystem::exists(mDir / "game.ini"));
    EXPECT_EQ(ini.GetInt(L"Video", L"FullScreen", 1), 1);
    EXPECT_FLOAT_EQ(ini.GetFloat(L"Game", L"SoundVolume", 1.0f), 1.0f);
    EXPECT_EQ(ini.GetString(L"Game", L"PlayerName", L""), L"");
}

TEST_F(IniFileTest, ValuesSurviveInUtf8AndTheCLocale)
{
    // A decimal-comma locale must not change what is written or read.
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // absent on some machines: the case then runs in C
    {
        // The inner scope ends this object before the file is read, because pending values may
        // stay in memory until then.
        CIniFile ini;
        EXPECT_TRUE(ini.SetFloat(L"Game", L"SoundVolume", 0.25f));
        EXPECT_TRUE(ini.SetInt(L"Video", L"Width", 1366));
        EXPECT_TRUE(ini.SetString(L"Game", L"PlayerName", L"Ærøskøbing Ünal"));
        EXPECT_TRUE(ini.SetString(L"Game", L"EffectVolume", L""));
    }
    std::string text = ReadAll(mDir / "game.ini");
    // A decimal comma would have given 0,250000 here.
    EXPECT_NE(text.find("SoundVolume=0.250000"), std::string::npos) << text;
    // The literal is split before "bing" because a hex escape takes every hex digit that follows,
    // and the b would become part of \xB8.
    EXPECT_NE(text.find("PlayerName=\xC3\x86r\xC3\xB8sk\xC3\xB8"
                        "bing \xC3\x9Cnal"),
              std::string::npos)
        << text;
    CIniFile again;
    // Section and key are spelled in lower case on purpose: the lookup ignores case.
    EXPECT_FLOAT_EQ(again.GetFloat(L"game", L"soundvolume", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(again.GetFloat(L"Game", L"EffectVolume", 0.75f), 0.75f); // empty: the default
    EXPECT_EQ(again.GetInt(L"Video", L"Width", 0), 1366);
    EXPECT_EQ(again.GetString(L"Game", L"PlayerName", L""), L"Ærøskøbing Ünal");
    std::setlocale(LC_ALL, "C");
}

TEST_F(IniFileTest, NamesUpTo259CharactersComeBackWhole)
{
    const std::wstring name259(259, L'n');
    CIniFile ini;
    ini.SetString(L"Game", L"PlayerName", name259);
    // The object is still alive, so only the flush makes the value visible to the second object.
    ASSERT_TRUE(ini.Flush());
    EXPECT_EQ(CIniFile().GetString(L"Game", L"PlayerName", L""), name259);
    // 262 characters go in and the first 259 come back: the excess is cut, and the flush still
    // succeeds.
    ini.SetString(L"Game", L"PlayerName", name259 + L"xyz");
    ASSERT_TRUE(ini.Flush());
    EXPECT_EQ(CIniFile().GetString(L"Game", L"PlayerName", L""), name259);
}

TEST_F(IniFileTest, WithoutAFileNameNothingIsWritten)
{
    mAppConfig.IniFileName.clear();
    CIniFile ini;
    EXPECT_FALSE(ini.SetInt(L"Video", L"Width", 5));
    // The refused value is not kept in memory either: the default 7 comes back, not 5.
    EXPECT_EQ(ini.GetInt(L"Video", L"Width", 7), 7);
    EXPECT_TRUE(std::filesystem::is_empty(mDir.Path()));
}

// The start-up writes the video settings twice (after the mode search, after the renderer started):
// one write for the first batch, none for the second that changes nothing.
TEST_F(IniFileTest, ABatchIsOneWriteAndAnUnchangedBatchNone)
{
    // Gives the inode number of game.ini, or 0 if there is no such file. A new file put in place
    // of the old one shows as a changed number.
    auto ino = [&]
    {
        struct stat s
        {
        };
        return ::stat((mDir / "game.ini").c_str(), &s) == 0 ? s.st_ino : ino_t(0);
    };
    mDevInitParams = {};
    mDevInitParams.fullScreen = 0;
    mDevInitParams.width = 1024;
    mDevInitParams.height = 768;
    mDevInitParams.refreshRate = 60;
    WriteVideoSettings();
    const ino_t first = ino();
    ASSERT_NE(first, ino_t(0));
    const std::string text = ReadAll(mDir / "game.ini");
    EXPECT_NE(text.find("Width=1024\nHeight=768\nRefreshRate=60\nWide=0"), std::string::npos) << text;

    WriteVideoSettings(); // the same values: the file is not replaced
    EXPECT_EQ(ino(), first);
    {
        CIniFile ini;
        EXPECT_TRUE(ini.SetInt(L"Video", L"Width", 1024));
        EXPECT_TRUE(ini.SetFloat(L"Game", L"SoundVolume", 0.5f));
        EXPECT_TRUE(ini.SetFloat(L"Game", L"MusikVolume", 0.5f));
        EXPECT_EQ(ino(), first) << "nothing is written before the batch ends";
    }
    // The unchanged width alone would have left the file as it was; the two volumes make the batch
    // differ, and it is written when the scope closes.
    EXPECT_NE(ino(), first);
    EXPECT_FLOAT_EQ(CIniFile().GetFloat(L"Game", L"MusikVolume", 1.0f), 0.5f);
    mDevInitParams = {};
}
} // namespace
