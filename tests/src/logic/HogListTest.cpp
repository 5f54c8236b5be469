// The word list of a hidden-object scene: lines by word, waiting lines and their objects, a freed
// line taken by the first waiting one.
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/TextManager.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Records which objects the list switches on and off.
class CSwitchLevel : public CBaseLevel
{
public:
    CSwitchLevel() : CBaseLevel(nullptr) {}
    // Replaces the base behaviour, so the order of entries in switched is the order in which the
    // list asked for the changes.
    void UpdateObjWithRegions(const wchar_t* name, int value) override
    {
        switched.push_back(std::wstring(name) + L"=" + std::to_wstring(value));
    }
    std::vector<std::wstring> switched;
};

// Hands the test's level to BuildHogList as the current scene, so the object switches end up in
// CSwitchLevel.
class CHogEpisod : public CBaseEpisod
{
public:
    CBaseLevel* GetCurrentBack() const override { return level; }
    CBaseLevel* level = nullptr;
};

// Builds word lists from a small item file in a temporary folder. The state of a task lives in the
// global profile, so a second Build sees what the first one and the test changed there.
class HogListTest : public ::testing::Test
{
protected:
    HogListTest()
    {
        // The root has to be set before the first load, since the paths given to the loaders are
        // relative to it.
        mCore.GetFileSystem()->SetRoot(mDir.Str());
        qelfile::CFileSystem::SetCurrent(mCore.GetFileSystem());
        mTextManager = mCore.GetTextManager();
        merrow::test::WriteDataFile(mDir / "Data/Texts.xml", R"(<Texts><Table Name="hog">
            <Text Key="cup" Value="Cup"/><Text Key="w1" Value="Word 1"/><Text Key="w2" Value="Word 2"/>
            <Text Key="w3" Value="Word 3"/><Text Key="w4" Value="Word 4"/><Text Key="w5" Value="Word 5"/>
            <Text Key="w6" Value="Word 6"/><Text Key="w7" Value="Word 7"/><Text Key="w8" Value="Word 8"/>
            <Text Key="w9" Value="Word 9"/><Text Key="w10" Value="Word 10"/></Table></Texts>)");
        mTextManager->Load(L"Data\\Texts.xml");
        std::string items = R"(<Predmets DefKeyValue="hog">)";
        // Numbers below ten get a leading zero: 1 gives HK_Room_01 with text key w1, 10 gives
        // HK_Room_10 with w10. This matches the names the list forms from a task name and a piece
        // number.
        for (int i = 1; i <= 10; ++i)
            items += "<Predmet Name=\"HK_Room_" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                     "\" NameText=\"w" + std::to_string(i) + "\"/>";
        // Both cups use one text key, which is what makes them share a line.
        items +=
            R"(<Predmet Name="HK_Cup_01" NameText="cup"/><Predmet Name="HK_Cup_02" NameText="cup"/></Predmets>)";
        merrow::test::WriteDataFile(mDir / "Data/hog.xml", items);
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(mStory.LoadHogPredmets(L"Data\\hog.xml"), 1);
        mLogic = &mStory;
        mEpisod.level = &mLevel;
        mCurrentProfile = CUserProfile{};
        mHogLineCount = 8;
    }
    // The line count is a global that some tests lower to 4 or 0, so it goes back to 8 for the
    // next test. The pointers are cleared while the members they refer to still exist.
    ~HogListTest() override
    {
        mCurrentProfile = CUserProfile{};
        mLogic = nullptr;
        mTextManager = nullptr;
        mHogLineCount = 8;
        qelfile::CFileSystem::SetCurrent(nullptr);
    }
    // A task of that name and kind with pieces of these numbers, all still to find.
    static void Task(const std::wstring& name, const std::vector<int>& nums, const wchar_t* kind = L"hog")
    {
        SSadanieComplex task;
        task.Name = name;
        task.State = 1;
        for (int n : nums)
        {
            SSadanieKusok piece;
            piece.Num = n;
            piece.Active = 1;
            task.Kusoks.push_back(piece);
        }
        // Files the task under its kind; BuildHogList later finds it by kind and name.
        mCurrentProfile.LogicInfo.SetComplex(kind, task);
    }
    // Returns the piece inside the profile, not a copy, so a test can mark it found by writing
    // Active = 0. A missing number fails the test and yields the first piece, so the task must
    // exist and have at least one.
    static SSadanieKusok& Piece(const std::wstring& name, int num, const wchar_t* kind = L"hog")
    {
        SSadanieComplex* task = nullptr;
        EXPECT_TRUE(mCurrentProfile.LogicInfo.FindComplex(kind, name, task));
        for (SSadanieKusok& k : task->Kusoks)
            if (k.Num == num)
                return k;
        ADD_FAILURE() << "no piece " << num;
        return task->Kusoks.front();
    }
    std::vector<SHogListLine> Build(const std::wstring& name)
    {
        std::vector<SHogListLine> lines;
        mEpisod.BuildHogList(lines, name);
        return lines;
    }

    merrow::test::TempDir mDir;
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    CLogic mStory;
    CSwitchLevel mLevel;
    CHogEpisod mEpisod;
};

TEST_F(HogListTest, TenWordsOnEightLinesAndAFreedLine)
{
    Task(L"Room", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto lines = Build(L"Room");
    ASSERT_EQ(lines.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].Text, L"Word " + std::to_wstring(i + 1));
        EXPECT_EQ(lines[i].Line, i < 8 ? static_cast<std::uint32_t>(i + 1) : 0u);
        EXPECT_EQ(lines[i].ToFind, std::vector<int>{i + 1});
        EXPECT_EQ(Piece(L"Room", i + 1).Active, i < 8 ? 1 : 0);
        EXPECT_EQ(Piece(L"Room", i + 1).PanelLine, i < 8 ? i + 1 : 0);
    }
    EXPECT_EQ(mLevel.switched, (std::vector<std::wstring>{L"HK_Room_09=0", L"HK_Room_10=0"}));

    // Line 3 found: the first waiting line takes its place, the second still waits.
    Piece(L"Room", 3).Active = 0;
    // Drops the switches of the first build, so the last check covers the second build alone.
    mLevel.switched.clear();
    lines = Build(L"Room");
    // The found word keeps its entry, so the list still has ten and index 8 is still piece 9.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[8].Line, 3u);
    EXPECT_FLOAT_EQ(lines[8].Appear, -3.0f);
    EXPECT_EQ(lines[8].ToFind, std::vector<int>{9});
    EXPECT_TRUE(lines[8].Found.empty());
    EXPECT_EQ(Piece(L"Room", 9).Active, 1);
    EXPECT_EQ(Piece(L"Room", 9).PanelLine, 3);
    EXPECT_EQ(lines[9].Line, 0u);
    EXPECT_EQ(Piece(L"Room", 10).Active, 0);
    EXPECT_EQ(mLevel.switched,
              (std::vector<std::wstring>{L"HK_Room_09=0", L"HK_Room_10=0", L"HK_Room_09=1"}));
}

// The four-line list beside the second item strip is filed under its own kind.
TEST_F(HogListTest, AFourLineListOfItsOwnKind)
{
    // Build passes just the name, so with nothing filed under "hog" the six lines show that a
    // count of 4 leads the lookup to "hog2".
    mHogLineCount = 4;
    Task(L"Room", {1, 2, 3, 4, 5, 6}, L"hog2");
    const auto lines = Build(L"Room");
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].Line, i < 4 ? static_cast<std::uint32_t>(i + 1) : 0u);
        EXPECT_EQ(Piece(L"Room", i + 1, L"hog2").Active, i < 4 ? 1 : 0);
    }
    EXPECT_EQ(mLevel.switched, (std::vector<std::wstring>{L"HK_Room_05=0", L"HK_Room_06=0"}));
}

// Piece 3 is missing, so the scan ends after 2. Had piece 4 been read it would have shown as a
// second line, since an object without an item still gets a line under its own name.
TEST_F(HogListTest, SameWordsShareALineAndTheNumberingStopsAtAGap)
{
    Task(L"Cup", {1, 2, 4});
    const auto lines = Build(L"Cup");
    ASSERT_EQ(lines.size(), 1u) << "piece 4 is past the gap";
    EXPECT_EQ(lines[0].Text, L"Cup");
    EXPECT_EQ(lines[0].ToFind, (std::vector<int>{1, 2}));
    EXPECT_EQ(lines[0].Line, 1u);
}

// No item is called HK_Attic_01, so the object name formed from the task name and piece number
// stands in for the word.
TEST_F(HogListTest, AWordWithoutItsTextShowsItsKey)
{
    Task(L"Attic", {1});
    const auto lines = Build(L"Attic");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Text, L"HK_Attic_01");
}

// With no lines at all the single shared line must wait, and waiting applies to both of its
// pieces, not just the first.
TEST_F(HogListTest, EveryObjectOfAWaitingLineIsOff)
{
    mHogLineCount = 0;
    Task(L"Cup", {1, 2});
    const auto lines = Build(L"Cup");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Line, 0u);
    EXPECT_EQ(mLevel.switched, (std::vector<std::wstring>{L"HK_Cup_01=0", L"HK_Cup_02=0"}));
    EXPECT_EQ(Piece(L"Cup", 1).Active, 0);
    EXPECT_EQ(Piece(L"Cup", 2).Active, 0);
}

// An unknown task name gives an empty list and touches no object.
TEST_F(HogListTest, NoTaskNoList)
{
    EXPECT_EQ(Build(L"None").size(), 0u);
    EXPECT_TRUE(mLevel.switched.empty());
}
} // namespace
