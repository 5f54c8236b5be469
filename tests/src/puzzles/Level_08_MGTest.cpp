// The twelve stone buttons: the pattern played to its win, clicks before the pattern is known and
// before the stones are active, the skip, queries and the hidden entry, and a return with some stones
// green.
#include "src/puzzles/Level_08_MG.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;
std::wstring WName(const char* format, int n)
{
    const std::string s = Name(format, n);
    return {s.begin(), s.end()};
}

class StoneButtons : public merrow::test::PuzzleFixture
{
protected:
    void Build(bool active, bool knows)
    {
        std::vector<SPiece> pieces = {{"S_B8Back", "", -480, -360}, {"Model_Name", "", -470, -350}};
        // Each stone: its hit model with the red look, the green look and the red's shadow beside it.
        for (int s = 1; s <= CLevel_08_MG::kStones; ++s)
        {
            const float x = -400.0f + 60.0f * static_cast<float>(s), z = 0.0f;
            pieces.push_back({Name("S_Red_%.2d", s), Name("T_Kamen_%.2d", s), x, z});
            pieces.push_back({Name("S_Green_%.2d", s), "", x, z + 100.0f});
            pieces.push_back({Name("ten_Red_%.2d", s), "", x, z - 100.0f});
        }
        WriteScene("Level", "Back_08_MG", pieces);
        if (active)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B8MGActiveNow", 1);
        if (knows)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B8MGKnowRight", 1);
        stones = &Open<CLevel_08_MG>("Level", "Back_08_MG.xml");
        Start();
    }
    void Click(int stone) { ClickOn(Name("T_Kamen_%.2d", stone + 1)); }
    // Clicks the stones that must turn green (from all red).
    void PlayPattern(int from = 0)
    {
        for (int s = from; s < CLevel_08_MG::kStones; ++s)
            if (CLevel_08_MG::kPattern[static_cast<std::size_t>(s)])
                Click(s);
    }
    std::vector<int> States() const
    {
        std::vector<int> v;
        for (int s = 0; s < CLevel_08_MG::kStones; ++s)
            v.push_back(stones->GetState(s));
        return v;
    }
    // The saved colour of a stone: 1 green, 0 red (or never clicked), -1 inconsistent.
    int Saved(int stone)
    {
        int green = -1, red = -1, shadow = -1;
        stones->GetObjectVisibleByName(WName("S_Green_%.2d", stone + 1).c_str(), green);
        stones->GetObjectVisibleByName(WName("S_Red_%.2d", stone + 1).c_str(), red);
        stones->GetObjectVisibleByName(WName("ten_Red_%.2d", stone + 1).c_str(), shadow);
        if (green == -1 && red == -1 && shadow == -1)
            return 0;
        return green == 1 && red == 0 && shadow == 0 ? 1 : green == 0 && red == 1 && shadow == 1 ? 0 : -1;
    }
    static std::vector<int> Pattern()
    {
        return {CLevel_08_MG::kPattern.begin(), CLevel_08_MG::kPattern.end()};
    }
    static int Greens()
    {
        return static_cast<int>(std::count(CLevel_08_MG::kPattern.begin(), CLevel_08_MG::kPattern.end(), 1));
    }

    merrow::test::TObserved<CLevel_08_MG>* stones = nullptr;
};
} // namespace

TEST_F(StoneButtons, ThePatternCompletesOnceAndIsSavedAsShown)
{
    Build(true, true);
    const int greens = Greens();
    // A stone flipped twice comes back red with both sounds.
    Click(1);
    EXPECT_EQ(stones->GetState(1), 1);
    EXPECT_EQ(Saved(1), 1);
    Click(1);
    EXPECT_EQ(Saved(1), 0);
    EXPECT_EQ(SoundCount(L"08_Knopka_zelenaya"), 1);
    EXPECT_EQ(SoundCount(L"08_Knopka_krasnaya"), 1);
    PlayPattern();
    EXPECT_EQ(States(), Pattern());
    EXPECT_EQ(stones->Ran(L"a_Back_08_MG_complete"), 1);
    EXPECT_EQ(stones->IsActive(), 0);
    for (int s = 0; s < CLevel_08_MG::kStones; ++s)
        EXPECT_EQ(Saved(s), CLevel_08_MG::kPattern[static_cast<std::size_t>(s)] ? 1 : 0) << s;
    EXPECT_EQ(SoundCount(L"08_Knopka_zelenaya"), 1 + greens);
    EXPECT_EQ(stones->Ran(L"a_text_dont_know_b8mg"), 0);
    // Later clicks change nothing.
    Click(0);
    Click(1);
    EXPECT_EQ(States(), Pattern());
    EXPECT_EQ(stones->Ran(L"a_Back_08_MG_complete"), 1);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(StoneButtons, WithoutThePatternEveryClickSaysSoAndNothingWins)
{
    Build(true, false);
    PlayPattern();
    EXPECT_EQ(States(), Pattern());
    EXPECT_EQ(stones->Ran(L"a_text_dont_know_b8mg"), Greens());
    EXPECT_EQ(stones->Ran(L"a_Back_08_MG_complete"), 0);
    EXPECT_EQ(stones->IsActive(), 1);
}

TEST_F(StoneButtons, InactiveStonesAndTheSkipTakeNoClick)
{
    for (const bool skip : {false, true})
    {
        SCOPED_TRACE(skip);
        mCurrentProfile = CUserProfile{};
        Build(skip, true);
        if (skip)
        {
            Click(0);
            stones->RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
        }
        const std::vector<int> before = States();
        const std::size_t ran = stones->ran.size();
        cursor.SetCursor(L"cur_def", 0);
        MoveTo(PointOn("T_Kamen_03").first, PointOn("T_Kamen_03").second);
        Frame();
        EXPECT_EQ(Look(), L"cur_def");
        Click(2);
        EXPECT_EQ(States(), before);
        EXPECT_EQ(stones->ran.size(), ran);
        EXPECT_EQ(stones->IsActive(), 0);
    }
}

TEST_F(StoneButtons, QueriesChangeNothingAndTheModelNameEntryIsNeverDrawn)
{
    Build(false, false);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B8MGActiveNow", 1);
    for (const wchar_t* name : {L"a_back_start", L"a_skip"})
        EXPECT_EQ(stones->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(stones->IsActive(), 0);
    const std::vector<std::string> drawn = Drawn(Draw());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Model_Name"), 0);
    EXPECT_EQ(drawn.size(), 1u + 3u * CLevel_08_MG::kStones);
}

TEST_F(StoneButtons, AReturnCountsTheGreenStonesAsShown)
{
    Build(true, true);
    // Five stones of the pattern green, and one wrong one green too.
    int set = 0, from = 0;
    for (; set < 5; ++from)
        if (CLevel_08_MG::kPattern[static_cast<std::size_t>(from)])
        {
            Click(from);
            ++set;
        }
    Click(1);
    LeaveAndReturn();
    std::vector<int> expected(CLevel_08_MG::kStones, 0);
    for (int s = 0; s < from; ++s)
        expected[static_cast<std::size_t>(s)] = CLevel_08_MG::kPattern[static_cast<std::size_t>(s)];
    expected[1] = 1;
    EXPECT_EQ(States(), expected);
    // Its first click makes the wrong stone red again; the rest of the pattern wins.
    Click(1);
    EXPECT_EQ(Saved(1), 0);
    EXPECT_EQ(stones->Ran(L"a_Back_08_MG_complete"), 0);
    PlayPattern(from);
    EXPECT_EQ(stones->Ran(L"a_Back_08_MG_complete"), 1);
}

namespace
{
// The sample's own stone level: two rows of six stones of tools/make_sample_scenes.py at
// x = -250 + 100 (i % 6), z = 60 - 150 (i / 6); its board shows the class's pattern.
class StoneButtonsSample : public merrow::test::PuzzleFixture
{
};
} // namespace

TEST_F(StoneButtonsSample, TheSampleStonesShowingTheBoardsPatternComplete)
{
    UseSampleGame();
    EXPECT_EQ(std::wstring(LevelClassForFile(L"Back_08_MG.xml")), L"CLevel_08_MG");
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B8MGActiveNow", 1);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B8MGKnowRight", 1);
    auto& stones = Open<CLevel_08_MG>("Level", "Back_08_MG.xml");
    Start();
    EXPECT_EQ(stones.IsActive(), 1);
    for (int s = 0; s < CLevel_08_MG::kStones; ++s)
        for (const char* look : {"S_Green_%.2d", "S_Red_%.2d", "ten_Red_%.2d"})
            EXPECT_NE(stones.GetStaticObject(WName(look, s + 1).c_str()), nullptr) << look << s;
    EXPECT_EQ((std::vector<int>(CLevel_08_MG::kPattern.begin(), CLevel_08_MG::kPattern.end())),
              (std::vector<int>{1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1}));
    for (int s = 0; s < CLevel_08_MG::kStones; ++s)
        if (CLevel_08_MG::kPattern[static_cast<std::size_t>(s)])
            ClickAt(-250.0f + 100.0f * static_cast<float>(s % 6), 60.0f - 150.0f * static_cast<float>(s / 6));
    EXPECT_EQ(stones.Ran(L"a_Back_08_MG_complete"), 1) << log.Text();
}
