// The chip rotation: the start exchanges, the two turns and their senses, presses during a turn, a
// win found by search over the kinds, chips of a kind standing for each other, the start and final
// actions, the drawing hook, queries and a return.
#include "src/puzzles/Region_35_2.h"

#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;
float SlotX(int slot)
{
    return -200.0f + 100.0f * static_cast<float>(slot);
}

class ChipRow : public merrow::test::PuzzleFixture
{
protected:
    void Open(bool activeTask = true)
    {
        if (activeTask)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B35R2ActiveMG", 1);
        std::vector<SPiece> pieces = {{"S_MebelStvorki", "", -480, -360}};
        for (int i = 1; i <= 5; ++i)
            pieces.push_back({Name("S_Fishka_%.2d", i), "", SlotX(i - 1), 0.0f});
        for (int n = 1; n <= 2; ++n)
        {
            const float x = n == 1 ? -150.0f : 150.0f;
            pieces.push_back({Name("S_Knopka_%.2d", n), Name("T_Knopka_%.2d", n), x, -150.0f});
            pieces.push_back({Name("S_SelKnopka_%.2d", n), "", x, -200.0f});
            pieces.push_back({Name("S_PushKnopka_%.2d", n), "", x, -250.0f});
        }
        WriteScene("Regions", "Back_35_reg_2", pieces);
        row = &PuzzleFixture::Open<CRegion_35_2>("Regions", "Back_35_reg_2.xml");
        Start();
    }
    void Run(const wchar_t* action) { row->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // button: 1 or 2.
    void Press(int button) { ClickOn(Name("T_Knopka_%.2d", button)); }
    // Every chip at rest exactly on its slot.
    void ExpectOnSlots()
    {
        for (int s = 0; s < 5; ++s)
        {
            const auto p = row->Row().Position(row->Row().PieceIn(s));
            EXPECT_FLOAT_EQ(p.x, SlotX(s)) << s;
            EXPECT_FLOAT_EQ(p.z, 0.0f) << s;
        }
    }

    merrow::test::TObserved<CRegion_35_2>* row = nullptr;
};
} // namespace

TEST_F(ChipRow, TheStartExchangesLeaveTheRowUnsolvedAndTheButtonsTurnInOppositeSenses)
{
    Open();
    // Slots 0 and 3, 1 and 4 exchanged.
    EXPECT_EQ(row->Row().Arrangement(), (std::vector<int>{3, 4, 2, 0, 1}));
    EXPECT_EQ(row->Kinds(), (std::vector<int>{0, 0, 1, 2, 2}));
    ExpectOnSlots();
    struct SCase
    {
        int button;
        std::vector<int> arrangement;
        const wchar_t* down;
        const wchar_t* up;
    };
    // Button 1: slot 1's chip to slot 0, slot 0's to slot 2, slot 2's to slot 1 (leftwards at the
    // front); button 2: slot 2's to 3, 3's to 4, 4's to 2 (rightwards).
    const SCase cases[] = {
        {1, {4, 2, 3, 0, 1}, L"35_Nazhimaem_na_knopku_1", L"35_Otpuskaem_knopku_1"},
        {2, {4, 2, 1, 3, 0}, L"35_Nazhimaem_na_knopku_2", L"35_Otpuskaem_knopku_2"},
    };
    for (const SCase& c : cases)
    {
        Press(c.button);
        EXPECT_TRUE(row->Row().IsTurning());
        Wait(0.25f);
        EXPECT_TRUE(row->Row().IsTurning());
        Wait(0.3f);
        EXPECT_EQ(row->Row().Arrangement(), c.arrangement) << c.button;
        ExpectOnSlots();
        EXPECT_EQ(SoundCount(c.down), 1);
        EXPECT_EQ(SoundCount(c.up), 1);
    }
}

TEST_F(ChipRow, PressesDuringATurnAreIgnored)
{
    Open();
    Press(2);
    Wait(0.1f);
    Press(1);
    Press(2);
    Wait(0.5f);
    EXPECT_EQ(row->Row().Arrangement(), (std::vector<int>{3, 4, 1, 2, 0}));
    EXPECT_EQ(SoundCount(L"35_Otpuskaem_knopku_2"), 1);
    EXPECT_EQ(SoundCount(L"35_Nazhimaem_na_knopku_1"), 0);
    Press(1);
    Wait(0.55f);
    EXPECT_EQ(SoundCount(L"35_Otpuskaem_knopku_1"), 1);
}

TEST_F(ChipRow, TheTurnsASearchOverKindsFindsWinOnceWithChipsOfAKindInterchangeable)
{
    Open();
    using State = std::vector<int>;
    const State goal(CRegion_35_2::kSlotKinds.begin(), CRegion_35_2::kSlotKinds.end());
    const auto moves = [](const State& s)
    {
        std::vector<std::pair<int, State>> out;
        for (int b = 0; b < 2; ++b)
        {
            const std::vector<int>& cycle = CRegion_35_2::kTurns[static_cast<std::size_t>(b)];
            State n = s;
            for (std::size_t i = 0; i < cycle.size(); ++i)
                n[static_cast<std::size_t>(cycle[(i + 1) % cycle.size()])] =
                    s[static_cast<std::size_t>(cycle[i])];
            out.emplace_back(b + 1, n);
        }
        return out;
    };
    const auto solution = merrow::test::SolveBreadthFirst(
        row->Kinds(), [&](const State& s) { return s == goal; }, moves);
    ASSERT_TRUE(solution.has_value());
    ASSERT_FALSE(solution->empty());
    for (int button : *solution)
    {
        EXPECT_EQ(row->Ran(L"a_final_b35r2_mg"), 0);
        Press(button);
        Wait(0.55f);
    }
    EXPECT_EQ(row->Kinds(), goal);
    EXPECT_EQ(row->Ran(L"a_final_b35r2_mg"), 1);
    EXPECT_EQ(row->IsActive(), 0);
    // The kinds are right although not every chip lies in its own slot.
    EXPECT_NE(row->Row().Arrangement(), (std::vector<int>{0, 1, 2, 3, 4}));
    ExpectOnSlots();
    Press(1);
    Wait(0.6f);
    EXPECT_EQ(row->Kinds(), goal);
    EXPECT_EQ(row->Ran(L"a_final_b35r2_mg"), 1);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(ChipRow, TheStoryStartsAndEndsItAndTheHookDrawsTheButtonsOnlyWhileItRuns)
{
    Open(false);
    EXPECT_EQ(row->IsActive(), 0);
    // The buttons' looks are hidden from the object pass; the unhooked furniture draws only itself.
    EXPECT_EQ(Drawn(Draw()), (std::vector<std::string>{"S_MebelStvorki", "S_Fishka_04", "S_Fishka_05",
                                                       "S_Fishka_03", "S_Fishka_01", "S_Fishka_02"}));
    Press(1);
    Wait(0.6f);
    EXPECT_EQ(row->Row().Arrangement(), (std::vector<int>{3, 4, 2, 0, 1}));
    for (const wchar_t* name : {L"a_start_b35r2_mg", L"a_final_b35r2_mg", L"a_back_start"})
        EXPECT_EQ(row->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(row->IsActive(), 0);
    Run(L"a_start_b35r2_mg");
    EXPECT_EQ(row->IsActive(), 1);
    const std::vector<std::string> drawn = Drawn(Draw());
    EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + 3),
              (std::vector<std::string>{"S_Knopka_01", "S_Knopka_02", "S_MebelStvorki"}));
    Press(1);
    Wait(0.1f);
    // The story's end of the puzzle (its skip) mid-turn: the turn still lands, nothing more is taken.
    Run(L"a_final_b35r2_mg");
    EXPECT_EQ(row->IsActive(), 0);
    Wait(0.5f);
    ExpectOnSlots();
    Press(2);
    Wait(0.6f);
    EXPECT_EQ(row->Row().Arrangement(), (std::vector<int>{4, 2, 3, 0, 1}));
    EXPECT_EQ(Drawn(Draw()).front(), "S_MebelStvorki");
}

TEST_F(ChipRow, AReturnMidTurnBringsBackTheStartExchanges)
{
    Open();
    Press(1);
    Wait(0.6f);
    Press(2);
    Wait(0.2f);
    LeaveAndReturn();
    EXPECT_EQ(row->Row().Arrangement(), (std::vector<int>{3, 4, 2, 0, 1}));
    EXPECT_FALSE(row->Row().IsTurning());
    ExpectOnSlots();
    EXPECT_EQ(row->IsActive(), 1);
}
