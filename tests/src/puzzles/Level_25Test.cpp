// The carved columns: each column won by quarter turns from the scrambled start, clicks on turning
// sections, columns already facing front, the skip before and after the start, queries, the hook's
// drawing and a return.
#include "src/puzzles/Level_25.h"

#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <cstdio>

namespace
{
using merrow::test::SPiece;
using Columns = CLevel_25;
constexpr int kN = Columns::kSections;
// A quarter turn: four ticks of five frames.
constexpr float kQuarter = 0.4f;

// A format with only two conversions leaves c unused, which printf allows. Output past 63
// characters would be cut short rather than overrun the buffer.
std::string Name(const char* format, int a, int b, int c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Sections are numbered down each column in turn: i / 4 is the column and i % 4 the place in it.
// Section 5 is therefore the second of column 2, at x = -300 + 200 = -100 and z = 150 - 100 = 50.
float SectionX(int i)
{
    return -300.0f + 200.0f * static_cast<float>(i / 4);
}
float SectionZ(int i)
{
    return 150.0f - 100.0f * static_cast<float>(i % 4);
}

// Holds the helpers that need an opened level but builds none itself, so the sample tests can use
// it with their own scene. The helpers follow the level pointer unchecked, so it must be set
// before they are called.
class ColumnsPlay : public merrow::test::PuzzleFixture
{
protected:
    void Run(const wchar_t* action) { level->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void ClickSection(int i) { ClickAt(SectionX(i) + 2.0f, SectionZ(i) + 2.0f); }
    // Quarter turns that bring a frame to 0.
    static int TurnsHome(int frame) { return ((16 - frame) / 4) % 4; }
    // This is a sum over the four columns: a total of 4 alone would not tell a column that ran
    // twice from one that never ran. The first test therefore also checks each column by itself.
    int ColumnWins() const
    {
        int n = 0;
        for (int c = 1; c <= 4; ++c)
            n += level->Ran(L"B25_win_column_" + std::to_wstring(c));
        return n;
    }
    merrow::test::TObserved<Columns>* level = nullptr;
};

// Sixteen sections, each with its sixteen frames a unit apart (so a draw tells its frame) and its
// hit model at the section's place, over the furniture.
class ColumnsScene : public ColumnsPlay
{
protected:
    void Build(bool scrambled)
    {
        // The state is set before the level is opened and started, because the start picks the
        // frames by it: 1 gives kStartFrames, 0 leaves every section at frame 0.
        mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B25_MG_not_complite", scrambled ? 1 : 0);
        std::vector<SPiece> pieces = {{"S_MebelPalm2", "", 0.0f, -250.0f}};
        for (int i = 0; i < kN; ++i)
        {
            // Piece names count frames from 01 while FrameOf counts from 0, so frame 0 is the
            // piece ending in _01. Section 4 at frame 5 stands at x = -100 + 20 + 5 = -75.
            for (int f = 0; f < 16; ++f)
                pieces.push_back({Name("S_ST%d_Sec_%d_%.2d", i / 4 + 1, i % 4 + 1, f + 1), "",
                                  SectionX(i) + 20.0f + static_cast<float>(f), SectionZ(i)});
            pieces.push_back({"", Name("TM_ST%d_Sec_%d", i / 4 + 1, i % 4 + 1), SectionX(i), SectionZ(i)});
        }
        WriteScene("Level", "Back_25", pieces);
        level = &Open<Columns>("Level", "Back_25.xml");
        Start();
    }
    // Every test starts scrambled. One that needs the other start calls Build again, which
    // rewrites the scene and points level at the newly opened one.
    ColumnsScene() { Build(true); }
};
} // namespace

TEST_F(ColumnsScene, QuarterTurnsBringEveryColumnHomeAndEachRunsItsActionOnce)
{
    for (int i = 0; i < kN; ++i)
    {
        EXPECT_EQ(level->FrameOf(i), Columns::kStartFrames[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(level->IsLive(i));
    }
    // Dead sections take no clicks.
    ClickSection(0);
    Wait(kQuarter);
    EXPECT_EQ(level->FrameOf(0), Columns::kStartFrames[0]);
    Run(L"B25_MG_start_game");
    for (int i = 0; i < kN; ++i)
        for (int n = 0; n < TurnsHome(Columns::kStartFrames[static_cast<std::size_t>(i)]); ++n)
        {
            ClickSection(i);
            // The wait has to outlast the turn, since a click on a section still turning is
            // dropped and the column would then stop short of 0.
            Wait(kQuarter);
        }
    Frame();
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(level->Ran(L"B25_win_column_" + std::to_wstring(c)), 1) << c;
    // Listed in column order, one sound to a column. Each quarter turn plays it once, so the
    // expected count is the sum of the turns of the column's four sections.
    const std::string sounds[] = {"L1", "L2", "R1", "R2"};
    for (int c = 0; c < 4; ++c)
    {
        int turns = 0;
        for (int k = 0; k < 4; ++k)
            turns += TurnsHome(Columns::kStartFrames[static_cast<std::size_t>(4 * c + k)]);
        const std::string name = "25_Povorachivaem_" + sounds[c];
        EXPECT_EQ(SoundCount(std::wstring(name.begin(), name.end())), turns) << c;
    }
    for (int i = 0; i < kN; ++i)
    {
        EXPECT_EQ(level->FrameOf(i), 0);
        EXPECT_FALSE(level->IsLive(i));
    }
    // Locked columns turn no more.
    ClickSection(5);
    Wait(kQuarter);
    EXPECT_EQ(level->FrameOf(5), 0);
    EXPECT_EQ(ColumnWins(), 4);
}

TEST_F(ColumnsScene, ATurningSectionIgnoresAClickAndTheOthersDoNot)
{
    Run(L"B25_MG_start_game");
    // Section 1 of column 1 starts at 4: a click sends it to 8.
    ClickSection(0);
    // The target moves on at the click, while the frame follows tick by tick.
    EXPECT_EQ(level->TargetOf(0), 8);
    EXPECT_TRUE(level->IsTurning(0));
    ClickSection(0);
    ClickSection(1);
    // Had the second click been taken, the target would be 12.
    EXPECT_EQ(level->TargetOf(0), 8);
    EXPECT_EQ(level->TargetOf(1), 12);
    Wait(kQuarter);
    EXPECT_EQ(level->FrameOf(0), 8);
    EXPECT_EQ(level->FrameOf(1), 12);
    EXPECT_FALSE(level->IsTurning(0));
    // From 12 a quarter turn runs through 13, 14, 15 to 0.
    ClickSection(1);
    // Keeps a frame number only when it differs from the last one kept, so the list shows the
    // order of frames and not how long each lasted. The 30 frames leave room for the 20 a quarter
    // turn takes.
    std::vector<int> seen;
    for (int n = 0; n < 30; ++n)
    {
        Frame();
        if (seen.empty() || seen.back() != level->FrameOf(1))
            seen.push_back(level->FrameOf(1));
    }
    EXPECT_EQ(seen, (std::vector<int>{12, 13, 14, 15, 0}));
}

TEST_F(ColumnsScene, AColumnFacingFrontFinishesRightAfterTheStart)
{
    // Unscrambled (the task not open), every column faces front: all four finish in the first frame.
    Build(false);
    Frame();
    EXPECT_EQ(ColumnWins(), 0);
    Run(L"B25_MG_start_game");
    Frame();
    EXPECT_EQ(ColumnWins(), 4);
    Wait(1.0f);
    EXPECT_EQ(ColumnWins(), 4);
}

TEST_F(ColumnsScene, ASkipBeforeTheStartTurnsNothingUntilTheSectionsAreLive)
{
    Run(L"a_skip");
    Wait(1.0f);
    for (int i = 0; i < kN; ++i)
    {
        const int start = Columns::kStartFrames[static_cast<std::size_t>(i)];
        EXPECT_EQ(level->FrameOf(i), start) << i;
        // The skip gives each section away from 0 its next target at once, 4 to 8 or 12 to 0, but
        // the frame stays put until the start makes the section live.
        EXPECT_EQ(level->TargetOf(i), start == 0 ? 0 : (start + 4) % 16) << i;
    }
    EXPECT_EQ(ColumnWins(), 0);
    // Clicks do nothing while skipping.
    Run(L"B25_MG_start_game");
    ClickSection(2);
    EXPECT_EQ(level->TargetOf(2), 0);
    // Section 1 (frame 4) needs three quarter turns: the later ones start a skip period apart.
    std::vector<int> changes;
    // The first of the three turns already has its target, 8, so only the changes to 12 and to 0
    // are left to be counted.
    int target = level->TargetOf(0);
    for (int n = 0; n < 240; ++n)
    {
        Frame();
        if (level->TargetOf(0) != target)
        {
            target = level->TargetOf(0);
            changes.push_back(n);
        }
    }
    ASSERT_EQ(changes.size(), 2u);
    // At 60 frames a second the tolerance admits gaps of 47 to 52 frames.
    EXPECT_NEAR(static_cast<float>(changes[1] - changes[0]) / 60.0f, 0.83f, 0.05f);
    EXPECT_EQ(ColumnWins(), 4);
    for (int i = 0; i < kN; ++i)
        EXPECT_EQ(level->FrameOf(i), 0) << i;
}

TEST_F(ColumnsScene, QueriesChangeNothingAndAReturnRestoresTheStart)
{
    // A query answers 1 for an action the level knows without carrying it out, so neither the
    // start nor the skip takes effect.
    for (const wchar_t* name : {L"a_back_start", L"B25_MG_start_game", L"a_skip"})
        EXPECT_EQ(level->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_FALSE(level->IsLive(0));
    EXPECT_EQ(level->IsSkipping(), 0);
    // The name is in lower case here and still starts the game: the turn to 8 below depends on it.
    Run(L"b25_mg_start_game");
    ClickSection(0);
    Wait(kQuarter);
    ASSERT_EQ(level->FrameOf(0), 8);
    LeaveAndReturn();
    for (int i = 0; i < kN; ++i)
    {
        EXPECT_EQ(level->FrameOf(i), Columns::kStartFrames[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(level->IsLive(i));
    }
}

TEST_F(ColumnsScene, TheFurnitureDrawsEachSectionsFrameThenItself)
{
    Run(L"B25_MG_start_game");
    ClickSection(4);
    // Six frames are enough for the first tick but not for the whole turn, so section 4 is drawn
    // part way round.
    Wait(0.1f);
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < kN; ++i)
        expected.emplace_back(static_cast<int>(SectionX(i)) + 20 + level->FrameOf(i),
                              static_cast<int>(SectionZ(i)));
    expected.emplace_back(0, -250);
    std::vector<std::pair<int, int>> drawn;
    // The fourth row of the world matrix holds the position. Rounding keeps a value such as
    // 79.9999 from being cut to 79. Comparing whole lists also checks the order and that nothing
    // else is drawn.
    for (const qelcore::SDrawRecord& d : Draw())
        drawn.emplace_back(static_cast<int>(std::lround(d.world.m[3][0])),
                           static_cast<int>(std::lround(d.world.m[3][2])));
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(level->FrameOf(4), 8);
}

namespace
{
using ColumnsSample = ColumnsPlay;
} // namespace

TEST_F(ColumnsSample, TheSampleColumnsAreTurnedHome)
{
    UseSampleGame();
    // This level only shows that the file name leads to the right class; play goes on in the one
    // opened below.
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_25.xml"));
    ASSERT_NE(dynamic_cast<Columns*>(made.get()), nullptr);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B25_MG_not_complite", 1);
    level = &Open<Columns>("Level", "Back_25.xml");
    Start();
    for (int i = 0; i < kN; ++i)
    {
        for (int f = 1; f <= 16; ++f)
        {
            const std::string name = Name("S_ST%d_Sec_%d_%.2d", i / 4 + 1, i % 4 + 1, f);
            EXPECT_NE(level->GetStaticObject(std::wstring(name.begin(), name.end()).c_str()), nullptr)
                << name;
        }
        const std::string hit = Name("TM_ST%d_Sec_%d", i / 4 + 1, i % 4 + 1);
        const auto* trigger = level->GetTriangleObject(std::wstring(hit.begin(), hit.end()).c_str());
        ASSERT_NE(trigger, nullptr) << hit;
        // ClickSection aims by SectionX and SectionZ, so the sample's hit models must stand at the
        // same places as the written ones.
        EXPECT_EQ(trigger->GetPosition3D().x, SectionX(i));
        EXPECT_EQ(trigger->GetPosition3D().z, SectionZ(i));
    }
    Run(L"B25_MG_start_game");
    // The number of turns is taken once, before the first click. Worked out anew on each pass it
    // would shrink as the section turns: from frame 4 the loop would end after two clicks, at 12,
    // instead of three.
    for (int i = 0; i < kN; ++i)
        for (int n = 0, turns = TurnsHome(level->FrameOf(i)); n < turns; ++n)
        {
            ClickSection(i);
            Wait(kQuarter);
        }
    Frame();
    EXPECT_EQ(ColumnWins(), 4) << log.Text();
}

TEST_F(ColumnsSample, FurnitureWithoutSectionsRunsAndDraws)
{
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B25_MG_not_complite", 1);
    WriteScene("Level", "Back_25", {{"S_MebelPalm2", "", 0.0f, -250.0f}});
    level = &Open<Columns>("Level", "Back_25.xml");
    Start();
    Run(L"B25_MG_start_game");
    for (int i = 0; i < kN; ++i)
        ClickSection(i);
    Draw();
    Run(L"a_skip");
    // Long enough for the longest way home: three turns begun 0.83 seconds apart end after about
    // two seconds.
    Wait(4.0f);
    // The sections turn without their looks; each column still ends once.
    EXPECT_EQ(ColumnWins(), 4);
    Draw();
}
