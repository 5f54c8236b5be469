// The ring of ten skulls: played to its win by trades (on whole and on fractional home points), who
// may trade with whom, the put-down's win test, the skip, queries, the hook's drawing and a return.
#include "src/puzzles/Level_24_MG15.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <cmath>
#include <cstdio>

namespace
{
using merrow::test::SPiece;
using Skulls = CLevel_24_MG15;
constexpr int kN = Skulls::kSkulls;

using merrow::test::Name;

int Wrap(int p)
{
    return ((p % kN) + kN) % kN;
}

// The trades that sort the ring (pairs of places four apart), found by search.
std::vector<std::pair<int, int>> Solve(const std::vector<int>& start)
{
    std::vector<int> goal(kN);
    for (int k = 0; k < kN; ++k)
        goal[static_cast<std::size_t>(k)] = k;
    auto moves = [](const std::vector<int>& s)
    {
        std::vector<std::pair<std::pair<int, int>, std::vector<int>>> out;
        for (int p = 0; p < kN; ++p)
        {
            std::vector<int> next = s;
            std::swap(next[static_cast<std::size_t>(p)], next[static_cast<std::size_t>(Wrap(p + 4))]);
            out.emplace_back(std::pair<int, int>{p, Wrap(p + 4)}, std::move(next));
        }
        return out;
    };
    auto path = merrow::test::SolveBreadthFirst(
        start, [&](const std::vector<int>& s) { return s == goal; }, moves);
    EXPECT_TRUE(path.has_value());
    return path.value_or(std::vector<std::pair<int, int>>{});
}

// Play on the fixture or on the sample: clicks land on a skull wherever it is now.
class SkullPlay : public merrow::test::PuzzleFixture
{
protected:
    void Run(const wchar_t* action) { level->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void ClickSkull(int skull)
    {
        const auto at = level->PositionOf(skull);
        ClickAt(at.x + 3.0f, at.z + 3.0f);
    }
    void ClickPlace(int place) { ClickSkull(level->SkullOn(place)); }
    // Lift the skull on p, then trade it with the one on q, and let both land.
    void Trade(int p, int q)
    {
        ClickPlace(p);
        Wait(1.05f);
        ClickPlace(q);
        Wait(1.2f);
    }
    std::vector<int> Arrangement() const
    {
        std::vector<int> a;
        for (int p = 0; p < kN; ++p)
            a.push_back(level->SkullOn(p));
        return a;
    }
    void ExpectAllHome() const
    {
        for (int k = 0; k < kN; ++k)
        {
            EXPECT_EQ(level->SkullOn(k), k);
            const auto at = level->PositionOf(k), home = level->PlacePosition(k);
            EXPECT_EQ(at.x, home.x) << k;
            EXPECT_EQ(at.z, home.z) << k;
        }
    }
    merrow::test::TObserved<Skulls>* level = nullptr;
};

// A ring of ten places of radius 200, shifted by an offset (whole or fractional).
class SkullRing : public SkullPlay
{
protected:
    void Build(float offset)
    {
        std::vector<SPiece> pieces = {{"S_B24Back", "", -480, -360}};
        for (int k = 0; k < kN; ++k)
        {
            const float a = 6.2831853f * static_cast<float>(k) / kN;
            const float x = std::round(200.0f * std::cos(a)) + offset,
                        z = std::round(200.0f * std::sin(a)) + offset;
            places.emplace_back(x, z);
            pieces.push_back({Name("A_cherepMigaet_%.2d", k + 1), Name("TM_MG15cherep%d", k + 1), x, z});
            pieces.push_back({Name("S_cherepKamenniy_%.2d", k + 1), "", x, z});
        }
        WriteScene("Level", "Back_24_MG15", pieces);
        level = &Open<Skulls>("Level", "Back_24_MG15.xml");
        Start();
    }
    SkullRing() { Build(0.0f); }
    std::vector<std::pair<float, float>> places;
};

} // namespace

// Whole and fractional home points: the moves land on kept copies of the places, so the ring that
// looks solved is solved either way.
class SkullRingWin : public SkullPlay, public ::testing::WithParamInterface<float>
{
protected:
    void SetUp() override
    {
        std::vector<SPiece> pieces = {{"S_B24Back", "", -480, -360}};
        for (int k = 0; k < kN; ++k)
        {
            const float a = 6.2831853f * static_cast<float>(k) / kN;
            const float x = std::round(200.0f * std::cos(a)) + GetParam();
            const float z = std::round(150.0f * std::sin(a)) + GetParam();
            pieces.push_back({Name("A_cherepMigaet_%.2d", k + 1), Name("TM_MG15cherep%d", k + 1), x, z});
            pieces.push_back({Name("S_cherepKamenniy_%.2d", k + 1), "", x, z});
        }
        WriteScene("Level", "Back_24_MG15", pieces);
        level = &Open<Skulls>("Level", "Back_24_MG15.xml");
        Start();
    }
};

TEST_P(SkullRingWin, TradesFourApartSortTheRingAndWinOnce)
{
    // Every skull two places ahead of its own, and nothing reacts before the start.
    std::vector<int> start;
    for (int p = 0; p < kN; ++p)
        start.push_back(Wrap(p - 2));
    EXPECT_EQ(Arrangement(), start);
    ClickPlace(0);
    EXPECT_EQ(level->Selected(), -1);
    Run(L"a_start_mg_b24mg15");
    EXPECT_EQ(level->IsActive(), 1);

    for (const auto& [p, q] : Solve(Arrangement()))
        Trade(p, q);
    Wait(0.1f);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 1);
    EXPECT_EQ(KeyCount(L"B24_MG15"), 1);
    EXPECT_EQ(level->IsActive(), 0);
    ExpectAllHome();
    // Input is off: nothing lifts, nothing runs again.
    const int lifts = SoundCount(L"24_Cherep_pripodnimaetsya");
    ClickPlace(3);
    Wait(1.5f);
    EXPECT_EQ(SoundCount(L"24_Cherep_pripodnimaetsya"), lifts);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 1);
}

INSTANTIATE_TEST_SUITE_P(HomePoints, SkullRingWin, ::testing::Values(0.0f, 12.3f));

TEST_F(SkullRing, OnlyTheSkullsFourAwayTradeAndBusySkullsCannotBeHit)
{
    Run(L"a_start_mg_b24mg15");
    const std::vector<int> before = Arrangement();
    ClickPlace(0);
    EXPECT_EQ(level->Selected(), 0);
    EXPECT_EQ(level->StateOf(level->SkullOn(0)), Skulls::EState::Lifting);
    // While it rises it cannot be put down.
    ClickPlace(0);
    EXPECT_EQ(SoundCount(L"24_Cherep_opuskaetsya"), 0);
    Wait(1.0f);
    EXPECT_EQ(level->StateOf(level->SkullOn(0)), Skulls::EState::Hovering);
    for (int offset : {1, 2, 3, 5, 7, 8, 9})
    {
        ClickPlace(offset);
        EXPECT_EQ(level->Selected(), 0) << offset;
    }
    EXPECT_EQ(SoundCount(L"24_Dva_cherepa_menyayutsya_mestami"), 0);
    EXPECT_EQ(Arrangement(), before);
    ClickPlace(6);
    EXPECT_EQ(SoundCount(L"24_Dva_cherepa_menyayutsya_mestami"), 1);
    EXPECT_EQ(level->SkullOn(0), before[6]);
    EXPECT_EQ(level->SkullOn(6), before[0]);
    EXPECT_EQ(level->StateOf(before[0]), Skulls::EState::Moving);
    // Moving skulls and the settling ring take no clicks.
    ClickSkull(before[6]);
    ClickPlace(3);
    EXPECT_EQ(level->Selected(), -1);
    EXPECT_EQ(level->StateOf(level->SkullOn(3)), Skulls::EState::Resting);
    Wait(1.2f);
    EXPECT_FALSE(level->IsSettling());
    const auto at = level->PositionOf(before[0]);
    EXPECT_EQ(at.x, places[6].first);
    EXPECT_EQ(at.z, places[6].second);
    // The other side: place 4 trades with place 0 too.
    Trade(0, 4);
    EXPECT_EQ(level->SkullOn(4), before[6]);
}

TEST_F(SkullRing, APutDownAloneRunsTheWinTest)
{
    // A completed puzzle starts at home; lifting and putting down a skull settles and wins.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B24Mg15Completed", 1);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B24MG15IsActiveNow", 1);
    LeaveAndReturn();
    EXPECT_EQ(level->IsActive(), 1);
    ExpectAllHome();
    ClickPlace(5);
    Wait(1.05f);
    ClickPlace(5);
    EXPECT_EQ(SoundCount(L"24_Cherep_opuskaetsya"), 1);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 0);
    Wait(1.1f);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 1);
    ExpectAllHome();
    // An unsolved ring only settles: the next skull can be lifted at once.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B24Mg15Completed", 0);
    LeaveAndReturn();
    ClickPlace(1);
    Wait(1.05f);
    ClickPlace(1);
    Frame();
    ClickPlace(2);
    EXPECT_EQ(level->Selected(), 2);
}

TEST_F(SkullRing, TheSkipSendsEverySkullHomeAndWinsASecondLater)
{
    Run(L"a_start_mg_b24mg15");
    ClickPlace(0);
    Wait(1.05f);
    Run(L"a_skip");
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B24_MG15"), 1);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 0);
    Wait(0.9f);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 0);
    Wait(0.3f);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 1);
    EXPECT_EQ(KeyCount(L"B24_MG15"), 1);
    ExpectAllHome();
}

TEST_F(SkullRing, QueriesChangeNothingAndTheStopEndsInput)
{
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_start_mg_b24mg15", L"a_stop_mg_b24mg15"})
        EXPECT_EQ(level->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(level->IsActive(), 0);
    EXPECT_EQ(KeyCount(L"B24_MG15"), 0);
    Run(L"A_START_MG_B24MG15");
    EXPECT_EQ(level->IsActive(), 1);
    Run(L"a_stop_mg_b24mg15");
    ClickPlace(0);
    EXPECT_EQ(level->Selected(), -1);
}

TEST_F(SkullRing, InactiveTheSceneDrawsTheGlowsActiveTheHookDrawsLiftedSkullsLast)
{
    // Where each draw of the object pass stands, and where skull k stands now.
    const auto points = [this]
    {
        std::vector<std::pair<int, int>> at;
        for (const qelcore::SDrawRecord& d : Draw())
            at.emplace_back(static_cast<int>(std::lround(d.world.m[3][0])),
                            static_cast<int>(std::lround(d.world.m[3][2])));
        return at;
    };
    const auto of = [this](int k)
    {
        const auto p = level->PositionOf(k);
        return std::pair<int, int>{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))};
    };
    // Inactive: no flicker, and the object pass draws glow and stone of each skull in file order.
    Wait(0.5f);
    std::vector<std::pair<int, int>> expected = {{-480, -360}};
    for (int k = 0; k < kN; ++k)
    {
        EXPECT_EQ(level->Alpha(k), 1.0f);
        expected.push_back(of(k));
        expected.push_back(of(k));
    }
    EXPECT_EQ(points(), expected);

    Run(L"a_start_mg_b24mg15");
    Wait(1.0f);
    bool flickered = false;
    for (int k = 0; k < kN; ++k)
    {
        EXPECT_GE(level->Alpha(k), 0.7f);
        EXPECT_LE(level->Alpha(k), 1.0f);
        flickered = flickered || level->Alpha(k) != 1.0f;
    }
    EXPECT_TRUE(flickered);
    // Active: the first glow's entry draws every glow, the resting ones first, the lifted one last;
    // the other glow entries draw nothing, the stones follow in file order.
    const int lifted = level->SkullOn(0);
    ClickPlace(0);
    Wait(1.05f);
    expected = {{-480, -360}};
    for (int k = 0; k < kN; ++k)
        if (k != lifted)
            expected.push_back(of(k));
    expected.push_back(of(lifted));
    for (int k = 0; k < kN; ++k)
        expected.push_back(of(k));
    EXPECT_EQ(points(), expected);
}

TEST_F(SkullRing, AReturnRebuildsTheStartOrTheSolvedRing)
{
    Run(L"a_start_mg_b24mg15");
    Trade(0, 4);
    LeaveAndReturn();
    EXPECT_EQ(level->IsActive(), 0);
    for (int p = 0; p < kN; ++p)
    {
        EXPECT_EQ(level->SkullOn(p), Wrap(p - 2));
        const auto at = level->PositionOf(level->SkullOn(p));
        EXPECT_EQ(at.x, places[static_cast<std::size_t>(p)].first);
    }
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B24Mg15Completed", 1);
    LeaveAndReturn();
    ExpectAllHome();
}

namespace
{
using SkullSample = SkullPlay;
} // namespace

TEST_F(SkullSample, TheSampleRingIsWonByTrades)
{
    UseSampleGame();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_24_MG15.xml"));
    ASSERT_NE(dynamic_cast<Skulls*>(made.get()), nullptr);
    level = &Open<Skulls>("Level", "Back_24_MG15.xml");
    Start();
    for (int k = 1; k <= kN; ++k)
        for (const char* format : {"A_cherepMigaet_%.2d", "S_cherepKamenniy_%.2d"})
        {
            const std::string name = Name(format, k);
            EXPECT_NE(level->GetStaticObject(std::wstring(name.begin(), name.end()).c_str()), nullptr)
                << name;
        }
    Run(L"a_start_mg_b24mg15");
    for (const auto& [p, q] : Solve(Arrangement()))
        Trade(p, q);
    Wait(0.1f);
    EXPECT_EQ(level->Ran(L"a_Back_24_MG15_complete"), 1) << log.Text();
    ExpectAllHome();
}
