// The four-button press-code lock: the order played to its win, a wrong press and the reset, presses
// before the order is known, the skip with and without the order, what the hook draws, queries, and
// returns mid-puzzle and after the win.
#include "src/puzzles/Region_30_2.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;

class ButtonLock : public merrow::test::PuzzleFixture
{
protected:
    ButtonLock()
    {
        // Each look of a button at a place of its own, so the draws tell them apart.
        std::vector<SPiece> pieces = {{"S_R302Back", "", -480, -360}};
        for (int n = 1; n <= 4; ++n)
        {
            const float x = -200.0f + 100.0f * static_cast<float>(n);
            pieces.push_back({Name("S_Knopka_%.2d", n), Name("T_Knopka%d", n), x, 0.0f});
            pieces.push_back({Name("S_KnopkaPush_%.2d", n), "", x, 100.0f});
            pieces.push_back({Name("S_SelKnopka_%.2d", n), "", x, 200.0f});
        }
        WriteScene("Regions", "Back_30_reg_2", pieces);
    }
    // The two story tasks the lock reads at its start (0: not in the list).
    void Open(int note, int notWon)
    {
        if (note)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_zapiska_mg_b30", note);
        if (notWon)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_dont_win_game_b30r2", notWon);
        lock = &PuzzleFixture::Open<CRegion_30_2>("Regions", "Back_30_reg_2.xml");
        Start();
    }
    void Run(const wchar_t* action) { lock->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Press(int button) { ClickOn(Name("T_Knopka%d", button + 1)); }
    void PressCode()
    {
        for (int b : CRegion_30_2::kCode)
            Press(b);
    }
    std::vector<int> Down() const
    {
        std::vector<int> down;
        for (int b = 0; b < 4; ++b)
            if (lock->IsDown(b))
                down.push_back(b);
        return down;
    }
    // The button looks the hook draws, after the backdrop and the hooked entry's own draw.
    std::vector<std::string> Looks()
    {
        std::vector<std::string> drawn = Drawn(Draw());
        drawn.erase(drawn.begin(), drawn.begin() + 2);
        return drawn;
    }

    merrow::test::TObserved<CRegion_30_2>* lock = nullptr;
};
} // namespace

TEST_F(ButtonLock, TheOrderWinsOnceHalfASecondAfterTheFourthPress)
{
    Open(1, 1);
    EXPECT_EQ(lock->IsCodeKnown(), 1);
    for (std::size_t i = 0; i < 3; ++i)
    {
        Press(CRegion_30_2::kCode[i]);
        EXPECT_EQ(Down().size(), i + 1);
    }
    Press(CRegion_30_2::kCode[3]);
    EXPECT_EQ(Down(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SoundCount(L"30_Nazhimaem_na_knopku"), 4);
    Wait(0.45f);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 0);
    Wait(0.1f);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 1);
    EXPECT_EQ(lock->Ran(L"a_nugen_kod_b30r2"), 0);
    // The lock is dead now: every button is drawn pushed, nothing reacts.
    EXPECT_EQ(Looks(), (std::vector<std::string>{"S_KnopkaPush_01", "S_KnopkaPush_02", "S_KnopkaPush_03",
                                                 "S_KnopkaPush_04"}));
    const std::size_t heard = sounds.size();
    PressCode();
    Wait(1.0f);
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 1);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(ButtonLock, AWrongPressBringsTheWholeRowUpHalfASecondLater)
{
    Open(1, 1);
    Press(CRegion_30_2::kCode[0]);
    Press(CRegion_30_2::kCode[1]);
    const int wrong = CRegion_30_2::kCode[3];
    Press(wrong);
    // The wrong button shows down through the reset; no press is taken meanwhile.
    EXPECT_EQ(Down().size(), 3u);
    Press(CRegion_30_2::kCode[2]);
    EXPECT_FALSE(lock->IsDown(CRegion_30_2::kCode[2]));
    Wait(0.5f);
    EXPECT_TRUE(Down().empty());
    EXPECT_EQ(SoundCount(L"30_Knopki_sbrosilis"), 1);
    PressCode();
    Wait(0.6f);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 1);
}

TEST_F(ButtonLock, BeforeTheNoteEveryPressRunsTheHintAndTheRowResets)
{
    // The tasks as the story leaves them before the note: absent, or the note not yet found.
    for (int note : {0, 3})
    {
        SCOPED_TRACE(note);
        mCurrentProfile = CUserProfile{};
        Open(note, note ? 1 : 0);
        EXPECT_EQ(lock->IsCodeKnown(), 0);
        EXPECT_EQ(lock->IsPlaying(), 1);
        // A hovered button is not drawn before the order is known; the others show their normal look.
        const auto [x, z] = PointOn("T_Knopka2");
        MoveTo(x, z);
        Frame();
        EXPECT_EQ(Look(), L"cur_click");
        EXPECT_EQ(Looks(), (std::vector<std::string>{"S_Knopka_01", "S_Knopka_03", "S_Knopka_04"}));
        for (int round = 1; round <= 4; ++round)
        {
            Press(CRegion_30_2::kCode[0]);
            EXPECT_EQ(lock->Ran(L"a_nugen_kod_b30r2"), round);
            EXPECT_EQ(Down(), (std::vector<int>{CRegion_30_2::kCode[0]}));
            Wait(0.5f);
            EXPECT_TRUE(Down().empty());
        }
        EXPECT_EQ(SoundCount(L"30_Knopki_sbrosilis"), 4);
        EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 0);
        sounds.clear();
    }
}

TEST_F(ButtonLock, TheHighlightShowsOnceTheOrderIsKnown)
{
    Open(1, 1);
    const auto [x, z] = PointOn("T_Knopka2");
    MoveTo(x, z);
    Frame();
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"S_Knopka_01", "S_SelKnopka_02", "S_Knopka_03", "S_Knopka_04"}));
    MoveTo(-400.0f, -300.0f);
    Frame();
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"S_Knopka_01", "S_Knopka_02", "S_Knopka_03", "S_Knopka_04"}));
}

TEST_F(ButtonLock, TheSkipPressesTheOrderItselfOnceItIsKnown)
{
    Open(1, 1);
    Press(CRegion_30_2::kCode[0]);
    // The panel's own skip name is not the lock's.
    Run(L"a_skip");
    Frame();
    EXPECT_EQ(lock->IsPlaying(), 1);
    Run(L"a_skip_buttons_b30_reg2");
    Frame();
    EXPECT_EQ(Down(), (std::vector<int>{0, 1, 2, 3}));
    Wait(0.45f);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 0);
    Wait(0.1f);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 1);
    Run(L"a_skip_buttons_b30_reg2");
    Wait(1.0f);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 1);
}

TEST_F(ButtonLock, TheSkipBeforeTheNoteLeavesTheLockDeadForTheVisit)
{
    Open(0, 0);
    Run(L"a_skip_buttons_b30_reg2");
    Wait(1.0f);
    PressCode();
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 0);
    EXPECT_EQ(lock->Ran(L"a_nugen_kod_b30r2"), 0);
    EXPECT_TRUE(Looks().empty());
    // The story may start it again.
    Run(L"a_run_minigame_b30_reg2");
    Press(0);
    EXPECT_EQ(lock->Ran(L"a_nugen_kod_b30r2"), 1);
}

TEST_F(ButtonLock, QueriesChangeNothing)
{
    Open(1, 1);
    Press(CRegion_30_2::kCode[0]);
    for (const wchar_t* name : {L"a_back_start", L"a_run_minigame_b30_reg2", L"a_skip_buttons_b30_reg2"})
        EXPECT_EQ(lock->OnAction(name, ACTION_RUN_QUERY), 1);
    Wait(1.0f);
    EXPECT_EQ(Down(), (std::vector<int>{CRegion_30_2::kCode[0]}));
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 0);
}

TEST_F(ButtonLock, AReturnStartsTheRowAgainAndASolvedLockStaysDead)
{
    Open(1, 1);
    Press(CRegion_30_2::kCode[0]);
    Press(CRegion_30_2::kCode[1]);
    LeaveAndReturn();
    EXPECT_TRUE(Down().empty());
    PressCode();
    Wait(0.6f);
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 1);

    // The story marks the lock open: the next visit leaves every control dead and undrawn.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_dont_win_game_b30r2", 3);
    LeaveAndReturn();
    EXPECT_EQ(lock->IsPlaying(), 0);
    PressCode();
    Wait(1.0f);
    EXPECT_TRUE(Down().empty());
    EXPECT_TRUE(Looks().empty());
    EXPECT_EQ(lock->Ran(L"a_win_game_b30r2"), 1);
}

TEST_F(ButtonLock, TheFactoryMakesTheLockForItsFile)
{
    auto region = std::unique_ptr<CBaseRegion>(CreateRegionByFile(L"back_30_REG_2.xml"));
    ASSERT_NE(dynamic_cast<CRegion_30_2*>(region.get()), nullptr);
}

namespace
{
using ButtonLockSample = merrow::test::PuzzleFixture;
} // namespace

// The sample's own panel over the hall: its buttons (in a row, 110 apart) open it in the note's order.
TEST_F(ButtonLockSample, TheSampleLockOpensInItsOrder)
{
    UseSampleGame();
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_zapiska_mg_b30", 1);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"test_dont_win_game_b30r2", 1);
    auto& lock = Open<CRegion_30_2>("Regions", "Back_30_reg_2.xml");
    Start();
    EXPECT_EQ(lock.IsCodeKnown(), 1);
    for (int b : CRegion_30_2::kCode)
        ClickAt(-165.0f + 110.0f * static_cast<float>(b) + 5.0f, -40.0f);
    EXPECT_EQ(lock.Code().Entered().size(), 4u);
    Wait(0.6f);
    EXPECT_EQ(lock.Ran(L"a_win_game_b30r2"), 1) << log.Text();
}
