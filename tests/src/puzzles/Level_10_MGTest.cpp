// The chip path: played to its win along the class's solution, the chips that put the path out, the
// arrows at the last chip, the skip (one click sound per chip), the hidden board, queries and a
// return mid-path.
#include "src/puzzles/Level_10_MG.h"

#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
using merrow::test::SPiece;

// Where the written scene (and the sample) puts the chip of a cell.
float CellX(int column)
{
    return -200.0f + 100.0f * static_cast<float>(column);
}
float CellZ(int row)
{
    return 200.0f - 100.0f * static_cast<float>(row);
}

class ChipPath : public merrow::test::PuzzleFixture
{
protected:
    ChipPath()
    {
        std::vector<SPiece> pieces = {{"S_Shablon", "", -480, -360}};
        for (int t = 0; t < CLevel_10_MG::kTiles; ++t)
        {
            const CLevel_10_MG::STile& tile = CLevel_10_MG::kTileTable[static_cast<std::size_t>(t)];
            char model[32], hit[32];
            std::snprintf(model, sizeof model, "A_Paz_%.2d", t + 1);
            std::snprintf(hit, sizeof hit, "T_Paz_%.2d", t + 1);
            pieces.push_back({model, hit, CellX(tile.column), CellZ(tile.row)});
        }
        for (const char* arrow : {"S_StrelkaUp", "S_StrelkaRight", "S_StrelkaDown", "S_StrelkaLeft",
                                  "S_StrelkaProgres_01", "S_StrelkaProgres_02", "S_StrelkaProgres_03"})
            pieces.push_back({arrow, "", 400.0f, 300.0f - 30.0f * static_cast<float>(pieces.size() % 7)});
        WriteScene("Level", "Back_10_MG", pieces);
        game = &Open<CLevel_10_MG>("Level", "Back_10_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Chip(int column, int row) { ClickAt(CellX(column) + 2.0f, CellZ(row) + 2.0f); }
    int Symbol(int column, int row) const
    {
        for (const CLevel_10_MG::STile& t : CLevel_10_MG::kTileTable)
            if (t.column == column && t.row == row)
                return t.symbol;
        return -1;
    }
    // Only the centre is lit, the first symbol is wanted again.
    void ExpectPutOut(const std::string& what)
    {
        EXPECT_EQ(game->LitCount(), 0) << what;
        EXPECT_EQ(game->ExpectedSymbol(), 0) << what;
        EXPECT_TRUE(game->IsIndicatorOn(0)) << what;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                EXPECT_EQ(game->IsLit(c, r), c == 2 && r == 2) << what << " " << c << "," << r;
        for (int d = 0; d < 4; ++d)
            EXPECT_FALSE(game->IsArrowOn(d)) << what;
    }

    merrow::test::TObserved<CLevel_10_MG>* game = nullptr;
};
} // namespace

TEST(ChipPathTables, TheSolutionFollowsTheRules)
{
    // Every chip cell once, each next to the one before, carrying the symbols 0, 1, 2, 3, 0, ...
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < CLevel_10_MG::kSolution.size(); ++i)
    {
        const auto [c, r] = CLevel_10_MG::kSolution[i];
        EXPECT_FALSE(c == 2 && r == 2);
        EXPECT_TRUE(seen.insert({c, r}).second) << c << "," << r;
        int symbol = -1;
        for (const CLevel_10_MG::STile& t : CLevel_10_MG::kTileTable)
            if (t.column == c && t.row == r)
                symbol = t.symbol;
        EXPECT_EQ(symbol, static_cast<int>(i % 4)) << c << "," << r;
        if (i > 0)
        {
            const auto [pc, pr] = CLevel_10_MG::kSolution[i - 1];
            EXPECT_EQ(std::abs(c - pc) + std::abs(r - pr), 1) << i;
        }
    }
}

TEST_F(ChipPath, TheSolutionLightsEveryChipAndWinsOnce)
{
    Run(L"Level_10_MG_Start");
    const auto& path = CLevel_10_MG::kSolution;
    Chip(path[0].first, path[0].second);
    // Arrows at the first chip: all four neighbours are free.
    for (int d = 0; d < 4; ++d)
        EXPECT_TRUE(game->IsArrowOn(d)) << d;
    EXPECT_EQ(game->ExpectedSymbol(), 1);
    EXPECT_TRUE(game->IsIndicatorOn(1));
    EXPECT_FALSE(game->IsIndicatorOn(0));
    Wait(0.4f);
    Chip(path[1].first, path[1].second);
    // At (2, 1): the first chip to the left and the centre below are lit.
    EXPECT_TRUE(game->IsArrowOn(0));
    EXPECT_TRUE(game->IsArrowOn(1));
    EXPECT_FALSE(game->IsArrowOn(2));
    EXPECT_FALSE(game->IsArrowOn(3));
    for (std::size_t i = 2; i < path.size(); ++i)
        Chip(path[i].first, path[i].second);
    EXPECT_EQ(game->LitCount(), CLevel_10_MG::kTiles);
    EXPECT_EQ(SoundCount(L"10_Snimaetsya_podsvetka"), 0);
    EXPECT_EQ(SoundCount(L"10_Klikaem_po_fishke"), CLevel_10_MG::kTiles);
    // The last chip still fades in: no win yet.
    EXPECT_EQ(game->GetPhase(), CLevel_10_MG::kPlaying);
    EXPECT_EQ(KeyCount(L"B10_MG"), 0);
    Wait(0.4f);
    EXPECT_EQ(game->GetPhase(), CLevel_10_MG::kSolved);
    EXPECT_EQ(KeyCount(L"B10_MG"), 1);
    EXPECT_EQ(game->Ran(L"Level_10_MG_Final_Effect"), 1);
    // Later clicks and frames change nothing.
    Chip(0, 0);
    Wait(0.5f);
    EXPECT_EQ(game->Ran(L"Level_10_MG_Final_Effect"), 1);
    EXPECT_EQ(KeyCount(L"B10_MG"), 1);
    EXPECT_EQ(SoundCount(L"10_Klikaem_po_fishke"), CLevel_10_MG::kTiles);
}

TEST_F(ChipPath, AWrongChipPutsOutAllButTheCentre)
{
    Run(L"Level_10_MG_Start");
    const struct
    {
        const char* what;
        int column, row;
    } wrong[] = {
        {"the right symbol far from the last chip", 4, 4},
        {"a neighbour with another symbol", 2, 0},
        {"the right symbol three cells away", 0, 0},
    };
    int putOut = 0;
    for (const auto& w : wrong)
    {
        Chip(1, 1);
        Chip(2, 1);
        ASSERT_EQ(game->LitCount(), 2) << w.what;
        ASSERT_EQ(game->ExpectedSymbol(), 2) << w.what;
        // Symbols 2, 0 and 2. (A diagonal neighbour never carries the wanted symbol: along any path
        // over the board the symbols' parity follows the cells' colour.)
        Chip(w.column, w.row);
        EXPECT_EQ(SoundCount(L"10_Snimaetsya_podsvetka"), ++putOut) << w.what;
        ExpectPutOut(w.what);
        Wait(0.3f);
    }
    // A first chip without the first symbol is wrong too; one with it may lie anywhere.
    Chip(1, 0);
    ExpectPutOut("a first chip with another symbol");
    Chip(2, 4);
    EXPECT_EQ(game->LitCount(), 1);
    // A lit chip may be clicked again when it carries the wanted symbol next to the last one.
    EXPECT_EQ(Symbol(2, 4), 0);
}

TEST_F(ChipPath, TheSkipLightsThePathWithOneClickPerChip)
{
    Run(L"Level_10_MG_Start");
    Chip(1, 1);
    Run(L"a_skip");
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B10_MG"), 1);
    EXPECT_EQ(game->GetPhase(), CLevel_10_MG::kSkipping);
    EXPECT_EQ(SoundCount(L"10_Snimaetsya_podsvetka"), 2);
    const int clicks = SoundCount(L"10_Klikaem_po_fishke");
    Wait(10.0f);
    EXPECT_EQ(game->GetPhase(), CLevel_10_MG::kSolved);
    EXPECT_EQ(SoundCount(L"10_Klikaem_po_fishke") - clicks, CLevel_10_MG::kTiles);
    EXPECT_EQ(game->Ran(L"Level_10_MG_Final_Effect"), 1);
    EXPECT_EQ(KeyCount(L"B10_MG"), 1);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            EXPECT_GE(game->Alpha(c, r), 0.99f);
}

TEST_F(ChipPath, StopRenderHidesTheBoardButNotTheTemplate)
{
    Run(L"Level_10_MG_Start");
    Chip(1, 1);
    Wait(0.3f);
    const auto draws = Draw();
    std::vector<std::string> drawn = Drawn(draws);
    EXPECT_EQ(drawn.front(), "S_Shablon");
    // The template, every chip, the four arrows (on the lit chip) and the indicator of symbol 1.
    EXPECT_EQ(draws.size(), 1u + CLevel_10_MG::kTiles + 4u + 1u);
    Run(L"Level_10_MG_Stop_Render");
    drawn = Drawn(Draw());
    EXPECT_EQ(drawn, std::vector<std::string>{"S_Shablon"});
}

TEST_F(ChipPath, QueriesChangeNothingAndAReturnClearsTheBoard)
{
    Run(L"Level_10_MG_Start");
    Chip(1, 1);
    Chip(2, 1);
    for (const wchar_t* name :
         {L"a_back_start", L"Level_10_MG_Start", L"Level_10_MG_Stop_Render", L"Level_10_MG_Stop", L"a_skip"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(game->GetPhase(), CLevel_10_MG::kPlaying);
    EXPECT_EQ(game->LitCount(), 2);
    EXPECT_EQ(KeyCount(L"B10_MG"), 0);
    LeaveAndReturn();
    EXPECT_EQ(game->GetPhase(), CLevel_10_MG::kIdle);
    ExpectPutOut("after the return");
    // Idle until the scripts start it again.
    Chip(1, 1);
    EXPECT_EQ(game->LitCount(), 0);
    Run(L"Level_10_MG_Start");
    Chip(1, 1);
    EXPECT_EQ(game->LitCount(), 1);
    Run(L"Level_10_MG_Stop");
    Chip(2, 1);
    EXPECT_EQ(game->LitCount(), 1);
}

TEST_F(ChipPath, TheSampleSceneIsWonAlongTheSolution)
{
    UseSampleGame();
    auto& sample = Open<CLevel_10_MG>("Level", "Back_10_MG.xml");
    Start();
    game = &sample;
    Run(L"Level_10_MG_Start");
    for (const auto& [c, r] : CLevel_10_MG::kSolution)
        Chip(c, r);
    Wait(0.5f);
    EXPECT_EQ(sample.Ran(L"Level_10_MG_Final_Effect"), 1) << log.Text();
    EXPECT_EQ(SoundCount(L"10_Snimaetsya_podsvetka"), 0);
}
