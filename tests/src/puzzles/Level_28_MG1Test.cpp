// The bookshelf: won by a selection sort of exchanges, books that land on another's place, exchanges
// side by side, the hook's draw order, the skip in mid-exchange, queries and the start task, and a
// return.
#include "src/puzzles/Level_28_MG1.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <cstdio>

namespace
{
using merrow::test::SPiece;
using Shelf = CLevel_28_MG1;
constexpr int kN = Shelf::kBooks;
// The whole way of an exchange from the second click: fade, lift, move, settle, fade out.
constexpr float kExchange = 1.5f;

using merrow::test::Name;

class ShelfPlay : public merrow::test::PuzzleFixture
{
protected:
    void Run(const wchar_t* action) { level->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // A press and a release over the book wherever it stands now.
    void ClickBook(int book)
    {
        const auto at = level->PositionOf(book);
        ClickAt(at.x + 2.0f, at.z + 2.0f);
    }
    void Exchange(int a, int b)
    {
        ClickBook(a);
        ClickBook(b);
    }
    // Every misplaced place gets its own book: at most eleven exchanges.
    void SortShelf()
    {
        for (int p = 0; p < kN; ++p)
            if (level->BookOn(p) != p)
            {
                Exchange(level->BookOn(p), p);
                Wait(kExchange);
            }
    }
    void ExpectAllHomeAndLocked() const
    {
        for (int k = 0; k < kN; ++k)
        {
            EXPECT_EQ(level->BookOn(k), k);
            EXPECT_TRUE(level->IsLocked(k)) << k;
            const auto at = level->PositionOf(k), home = level->PlacePosition(k);
            EXPECT_EQ(at.x, home.x) << k;
            EXPECT_EQ(at.z, home.z) << k;
        }
    }
    merrow::test::TObserved<Shelf>* level = nullptr;
};

// Twelve books in a row over the shelf's front, each with its shadow a little off and its overlay.
class ShelfScene : public ShelfPlay
{
protected:
    ShelfScene()
    {
        std::vector<SPiece> pieces = {{"S_Kusok_02", "", 0.0f, -200.0f}};
        for (int k = 0; k < kN; ++k)
        {
            const float x = -330.0f + 60.5f * static_cast<float>(k), z = 10.25f;
            pieces.push_back({Name("S_TenBook_%.2d", k + 1), "", x + 4.0f, z - 4.0f});
            pieces.push_back({Name("S_Book_%.2d", k + 1), Name("T_Book_%.2d", k + 1), x, z});
            pieces.push_back({Name("S_SelOverlay_%.2d", k + 1), "", x, z});
        }
        WriteScene("Level", "Back_28_MG1", pieces);
        level = &Open<Shelf>("Level", "Back_28_MG1.xml");
        Start();
    }
};
} // namespace

TEST_F(ShelfScene, ASelectionSortLocksEveryBookAndWinsOnce)
{
    for (int p = 0; p < kN; ++p)
    {
        EXPECT_EQ(level->BookOn(p), Shelf::kStart[static_cast<std::size_t>(p)]);
        EXPECT_NE(level->BookOn(p), p);
    }
    // Nothing is played before the start.
    ClickBook(0);
    EXPECT_EQ(level->SelectedBook(), -1);
    Run(L"a_start_b28mg1");
    EXPECT_EQ(level->IsPlaying(), 1);
    SortShelf();
    Frame();
    EXPECT_EQ(SoundCount(L"28_Knigi_zafiksirovalis"), kN);
    EXPECT_EQ(level->Ran(L"a_Back_28_MG1_complete"), 1);
    EXPECT_EQ(KeyCount(L"B28_MG1"), 1);
    EXPECT_EQ(level->IsPlaying(), 0);
    ExpectAllHomeAndLocked();
    // Later input changes nothing.
    Exchange(0, 1);
    Wait(kExchange);
    EXPECT_EQ(SoundCount(L"28_Klikaem_po_knizhke"), SoundCount(L"28_Knizhki_menyayutsya_mestami"));
    EXPECT_EQ(level->Ran(L"a_Back_28_MG1_complete"), 1);
    ExpectAllHomeAndLocked();
}

TEST_F(ShelfScene, ExchangesRunSideBySideAndOnlyBusyOrLockedBooksIgnoreClicks)
{
    Run(L"a_start_b28mg1");
    // Place 0 holds book 5 and place 2 book 0: trading them puts book 0 home, book 5 on place 2,
    // which is not its own.
    Exchange(5, 0);
    EXPECT_EQ(level->BookOn(0), 0);
    EXPECT_EQ(level->BookOn(2), 5);
    EXPECT_TRUE(level->IsBusy(0));
    // While that runs, a second exchange: places 1 (book 9) and 9 (book 6).
    Exchange(9, 6);
    EXPECT_EQ(level->BookOn(9), 9);
    EXPECT_EQ(SoundCount(L"28_Knizhki_menyayutsya_mestami"), 2);
    // A busy book cannot be picked.
    Wait(0.3f);
    ASSERT_TRUE(level->IsBusy(0));
    ClickBook(0);
    EXPECT_EQ(level->SelectedBook(), -1);
    // Mid-way the moving books are drawn after the shelf's front, the resting ones before it.
    Wait(0.3f);
    ASSERT_TRUE(level->IsBusy(5));
    std::vector<std::pair<float, float>> at;
    for (const qelcore::SDrawRecord& d : Draw())
        at.emplace_back(d.world.m[3][0], d.world.m[3][2]);
    const auto drawnAt = [&](float x, float z)
    {
        for (std::size_t i = 0; i < at.size(); ++i)
            if (std::abs(at[i].first - x) < 0.01f && std::abs(at[i].second - z) < 0.01f)
                return static_cast<int>(i);
        return -1;
    };
    const int front = drawnAt(0.0f, -200.0f);
    ASSERT_GE(front, 0);
    for (int book : {0, 5, 6, 9})
    {
        const auto p = level->PositionOf(book);
        EXPECT_GT(drawnAt(p.x, p.z), front) << book;
    }
    const auto resting = level->PositionOf(level->BookOn(4));
    EXPECT_LT(drawnAt(resting.x, resting.z), front);

    Wait(kExchange);
    EXPECT_TRUE(level->IsLocked(0));
    EXPECT_TRUE(level->IsLocked(9));
    EXPECT_FALSE(level->IsLocked(5));
    EXPECT_FALSE(level->IsLocked(6));
    EXPECT_EQ(SoundCount(L"28_Knigi_zafiksirovalis"), 2);
    // A locked book cannot be selected, a loose one can, and the selection ends only in an exchange.
    ClickBook(0);
    EXPECT_EQ(level->SelectedBook(), -1);
    ClickBook(5);
    EXPECT_EQ(level->SelectedBook(), 5);
    ClickBook(5);
    EXPECT_EQ(level->SelectedBook(), 5);
    EXPECT_EQ(SoundCount(L"28_Klikaem_po_knizhke"), 3);
}

TEST_F(ShelfScene, TheSkipInMidExchangeLocksEveryBookAtHome)
{
    Run(L"a_start_b28mg1");
    Exchange(5, 0);
    Wait(0.6f);
    ASSERT_TRUE(level->IsBusy(5));
    ClickBook(3);
    Run(L"a_skip");
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B28_MG1"), 1);
    Wait(2.0f);
    ExpectAllHomeAndLocked();
    EXPECT_EQ(level->Ran(L"a_Back_28_MG1_complete"), 1);
    EXPECT_EQ(KeyCount(L"B28_MG1"), 1);
    // The glow stays close to 0 in skip mode.
    EXPECT_LT(level->GlowOf(0), 0.1f);
    for (int k = 0; k < kN; ++k)
        EXPECT_EQ(level->ScaleOf(k), 1.0f);
}

TEST_F(ShelfScene, QueriesChangeNothingAndTheTaskStartsTheShelf)
{
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_start_b28mg1", L"a_off_render_b28mg1"})
        EXPECT_EQ(level->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(level->IsPlaying(), 0);
    EXPECT_EQ(KeyCount(L"B28_MG1"), 0);
    // Idle, the object pass draws the books where they stand; the overlays never.
    EXPECT_EQ(Draw().size(), 1u + 2u * kN);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B28MG1ActiveNow", 1);
    LeaveAndReturn();
    EXPECT_EQ(level->IsPlaying(), 1);
    // Playing, the shelf's hook draws every book and shadow once.
    EXPECT_EQ(Draw().size(), 1u + 2u * kN);
    ClickBook(2);
    EXPECT_EQ(level->SelectedBook(), 2);
    Run(L"A_OFF_RENDER_B28MG1");
    EXPECT_EQ(Draw().size(), 1u + 2u * kN);
}

TEST_F(ShelfScene, AReturnRebuildsTheStartArrangement)
{
    Run(L"a_start_b28mg1");
    Exchange(5, 0);
    Wait(kExchange);
    ASSERT_TRUE(level->IsLocked(0));
    // A second start within the visit and a return alike.
    for (int round = 0; round < 2; ++round)
    {
        if (round == 0)
            Run(L"a_back_start");
        else
            LeaveAndReturn();
        EXPECT_EQ(level->IsPlaying(), 0);
        for (int p = 0; p < kN; ++p)
        {
            const int book = Shelf::kStart[static_cast<std::size_t>(p)];
            EXPECT_EQ(level->BookOn(p), book);
            EXPECT_FALSE(level->IsLocked(book));
            EXPECT_FLOAT_EQ(level->PositionOf(book).x, -330.0f + 60.5f * static_cast<float>(p));
        }
    }
}

namespace
{
using ShelfSample = ShelfPlay;
} // namespace

TEST_F(ShelfSample, TheSampleShelfIsSortedByExchanges)
{
    UseSampleGame();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_28_MG1.xml"));
    ASSERT_NE(dynamic_cast<Shelf*>(made.get()), nullptr);
    level = &Open<Shelf>("Level", "Back_28_MG1.xml");
    Start();
    for (int k = 1; k <= kN; ++k)
        for (const char* format : {"S_Book_%.2d", "S_TenBook_%.2d", "S_SelOverlay_%.2d"})
        {
            const std::string name = Name(format, k);
            EXPECT_NE(level->GetStaticObject(std::wstring(name.begin(), name.end()).c_str()), nullptr)
                << name;
        }
    EXPECT_NE(level->GetStaticObject(L"S_Kusok_02"), nullptr);
    Run(L"a_start_b28mg1");
    SortShelf();
    Frame();
    EXPECT_EQ(level->Ran(L"a_Back_28_MG1_complete"), 1) << log.Text();
    ExpectAllHomeAndLocked();
}

TEST_F(ShelfSample, OnAShelfWithoutBooksNothingIsWon)
{
    // Only the hooked front: every book's pieces are missing.
    WriteScene("Level", "Back_28_MG1", {{"S_Kusok_02", "", 0.0f, -200.0f}});
    level = &Open<Shelf>("Level", "Back_28_MG1.xml");
    Start();
    Run(L"a_start_b28mg1");
    for (int i = 0; i < 60; ++i)
        ClickAt(-330.0f + 10.0f * static_cast<float>(i % 12), 12.0f);
    Draw();
    EXPECT_EQ(level->Ran(L"a_Back_28_MG1_complete"), 0);
    Run(L"a_skip");
    Wait(2.0f);
    Draw();
    LeaveAndReturn();
    Wait(0.5f);
    Draw();
}
