// The snake figures on their ring: the four crawls to the win, where a click sends a figure, input
// while one crawls, a shuffled ring solved by search, paths that are missing or too short, the skip,
// a solved region, queries and a return mid-crawl.
#include "src/puzzles/Region_35_1.h"

#include "tests/src/objects/ObjectsTestSupport.h"
#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace
{
using merrow::test::SPiece;
using V = qelmath::Vec3<float>;

constexpr int kPoints = 6;
// The places of the ring: 0, 2 and 3 where the class puts the figures at the start, 1 above them.
const V kPlaces[] = {{-172, 0, -8}, {-110, 0, 80}, {-61, 0, -13}, {58, 0, -12}};
// A path's crawl: a step between two of its points takes four frames of 1/60 s.
constexpr float kCrawl = (kPoints - 1) / 15.0f + 1.0f / 60.0f;

using merrow::test::Name;

// A curved path of n points from a to b.
std::vector<V> Arc(const V& a, const V& b, int n)
{
    std::vector<V> points;
    const V bend{0.0f, 0.0f, 40.0f};
    for (int i = 0; i < n; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        points.push_back(a + (b - a) * t + bend * (4.0f * t * (1.0f - t)));
    }
    // The ends stand exactly on the places.
    points.front() = a;
    points.back() = b;
    return points;
}

class SnakeRing : public merrow::test::PuzzleFixture
{
protected:
    // counts[k]: the points of path k + 1 (0: no such path).
    void Open(std::vector<int> counts = {kPoints, kPoints, kPoints, kPoints})
    {
        std::vector<SPiece> pieces = {{"S_R351Back", "", -480, -360}, {"S_Kusok_01", "", 300, 200}};
        for (int n = 1; n <= 3; ++n)
        {
            pieces.push_back({Name("S_Zmey_%.2d", n), Name("T_Zmey_%.2d", n), 400.0f, -100.0f * n});
            pieces.push_back({Name("S_SelZmey_%.2d", n), "", 450.0f, -100.0f * n});
        }
        WriteScene("Regions", "Back_35_reg_1", pieces);
        merrow::test::CModelWriter points;
        for (int k = 0; k < 4; ++k)
            if (const int n = counts[static_cast<std::size_t>(k)]; n > 0)
                points.Points(Name("P_B35R1spline%d", k + 1),
                              n == 1 ? std::vector<V>{kPlaces[k]} : Arc(kPlaces[k], kPlaces[(k + 1) % 4], n));
        Write("Back_35_reg_1.QELP", points.Text());
        ring = &PuzzleFixture::Open<CRegion_35_1>("Regions", "Back_35_reg_1.xml");
        Start();
    }
    // figure: 1..3, as the scene numbers them.
    void Click(int figure)
    {
        const V at = ring->GetFigure(figure - 1).position;
        ClickAt(at.x + 2.0f, at.z + 2.0f);
    }
    // The figure (1..3) on each place, 0 free.
    std::vector<int> Layout() const
    {
        std::vector<int> layout;
        for (int p = 0; p < 4; ++p)
            layout.push_back(ring->FigureAt(p) + 1);
        return layout;
    }
    // Draws standing at the point.
    int DrawsAt(const V& at)
    {
        int n = 0;
        for (const qelcore::SDrawRecord& d : Draw())
            if (std::abs(d.world.m[3][0] - at.x) < 0.5f && std::abs(d.world.m[3][2] - at.z) < 0.5f)
                ++n;
        return n;
    }
    void ExpectOnPlaces()
    {
        for (int p = 0; p < 4; ++p)
            if (const int f = ring->FigureAt(p); f >= 0)
            {
                EXPECT_FLOAT_EQ(ring->GetFigure(f).position.x, kPlaces[p].x) << "place " << p;
                EXPECT_FLOAT_EQ(ring->GetFigure(f).position.z, kPlaces[p].z) << "place " << p;
            }
    }

    merrow::test::TObserved<CRegion_35_1>* ring = nullptr;
};
} // namespace

TEST_F(SnakeRing, FourCrawlsAlongTheRingBringEveryFigureHomeAndWinOnce)
{
    Open();
    EXPECT_EQ(Layout(), (std::vector<int>{2, 0, 3, 1}));
    ExpectOnPlaces();
    const std::vector<std::vector<int>> after = {{0, 2, 3, 1}, {1, 2, 3, 0}, {1, 2, 0, 3}, {1, 0, 2, 3}};
    const int order[] = {2, 1, 3, 2};
    for (std::size_t i = 0; i < 4; ++i)
    {
        Click(order[i]);
        EXPECT_EQ(ring->IsBusy(), 1) << i;
        Wait(kCrawl);
        EXPECT_EQ(ring->IsBusy(), 0) << i;
        EXPECT_EQ(Layout(), after[i]) << i;
        ExpectOnPlaces();
        EXPECT_EQ(SoundCount(L"35_Figurka_stop"), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(ring->Ran(L"a_final_b35r1_mg"), 1);
    EXPECT_EQ(ring->IsActive(), 0);
    EXPECT_EQ(SoundCount(L"35_Klikaem_po_figurke"), 4);
    EXPECT_EQ(SoundCount(L"35_Figurka_peremeschaetsya"), 4);
    // Solved: the figures are no longer drawn and nothing reacts.
    EXPECT_EQ(DrawsAt(kPlaces[0]), 0);
    Click(3);
    Wait(1.0f);
    EXPECT_EQ(ring->Ran(L"a_final_b35r1_mg"), 1);
    EXPECT_EQ(SoundCount(L"35_Figurka_stop"), 4);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(SnakeRing, AClickSendsAFigureToTheFreePlaceNextFirstAndNeverBetweenTwoTakenPlaces)
{
    struct SCase
    {
        int figure;
        std::vector<int> layout;
        int clicks;
    };
    // At the start place 1 is free: figure 2 (place 0) has it as next, figure 3 (place 2) as prev,
    // figure 1 (place 3) stands between two taken places.
    const SCase cases[] = {
        {2, {0, 2, 3, 1}, 1},
        {3, {2, 3, 0, 1}, 1},
        {1, {2, 0, 3, 1}, 0},
    };
    for (const SCase& c : cases)
    {
        sounds.clear();
        Open();
        Click(c.figure);
        Wait(kCrawl);
        EXPECT_EQ(Layout(), c.layout) << c.figure;
        ExpectOnPlaces();
        EXPECT_EQ(SoundCount(L"35_Klikaem_po_figurke"), c.clicks) << c.figure;
        EXPECT_EQ(SoundCount(L"35_Figurka_stop"), c.clicks) << c.figure;
    }
}

TEST_F(SnakeRing, ClicksWhileAFigureCrawlsAreIgnored)
{
    Open();
    Click(2);
    // Half-way, place 1 is still free for figure 3, but no input is taken.
    Wait(0.1f);
    Click(3);
    Wait(kCrawl);
    EXPECT_EQ(Layout(), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(SoundCount(L"35_Klikaem_po_figurke"), 1);
    Click(3);
    Wait(kCrawl);
    EXPECT_EQ(Layout(), (std::vector<int>{0, 2, 3, 1}));
    Click(1);
    Wait(kCrawl);
    EXPECT_EQ(Layout(), (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(SnakeRing, AShuffledRingIsSolvedByTheMovesASearchFinds)
{
    Open();
    using State = std::vector<int>;
    // A click on the figure of place p: into the free place, next first; none between two taken.
    const auto moves = [](const State& s)
    {
        std::vector<std::pair<int, State>> out;
        for (int p = 0; p < 4; ++p)
        {
            if (!s[p])
                continue;
            for (int to : {(p + 1) % 4, (p + 3) % 4})
                if (!s[to])
                {
                    State n = s;
                    std::swap(n[p], n[to]);
                    out.emplace_back(s[p], n);
                    break;
                }
        }
        return out;
    };
    const State goal = {1, 0, 2, 3};
    // Random crawls that never pass the goal (which would end the puzzle).
    std::minstd_rand random(35);
    for (int i = 0; i < 9; ++i)
    {
        auto options = moves(Layout());
        options.erase(
            std::remove_if(options.begin(), options.end(), [&](const auto& m) { return m.second == goal; }),
            options.end());
        ASSERT_FALSE(options.empty());
        const int figure = options[random() % options.size()].first;
        Click(figure);
        Wait(kCrawl);
        ASSERT_EQ(ring->IsBusy(), 0);
    }
    ASSERT_NE(Layout(), goal);
    const auto solution = merrow::test::SolveBreadthFirst(
        Layout(), [&](const State& s) { return s == goal; }, moves);
    ASSERT_TRUE(solution.has_value());
    for (int figure : *solution)
    {
        Click(figure);
        Wait(kCrawl);
    }
    EXPECT_EQ(Layout(), goal);
    EXPECT_EQ(ring->Ran(L"a_final_b35r1_mg"), 1);
}

TEST_F(SnakeRing, APathMissingOrOfOnePointStartsNoCrawlAndIsLoggedOnce)
{
    // Path 1 (place 0 to 1) missing, path 2 (place 1 to 2) a single point.
    Open({0, 1, kPoints, kPoints});
    EXPECT_EQ(ring->GetPath(0), nullptr);
    for (int round = 0; round < 2; ++round)
        for (int figure : {2, 3})
        {
            Click(figure);
            EXPECT_EQ(ring->IsBusy(), 0);
            Wait(0.5f);
        }
    EXPECT_EQ(Layout(), (std::vector<int>{2, 0, 3, 1}));
    ExpectOnPlaces();
    EXPECT_EQ(SoundCount(L"35_Figurka_peremeschaetsya"), 0);
    EXPECT_EQ(log.Count("P_B35R1spline1, which"), 1u) << log.Text();
    EXPECT_EQ(log.Count("P_B35R1spline2, which"), 1u) << log.Text();
    EXPECT_EQ(ring->IsActive(), 1);
}

TEST_F(SnakeRing, TheSkipAndASolvedRegionLeaveTheFiguresOutAndQueriesChangeNothing)
{
    Open();
    const V figure2 = ring->GetFigure(1).position;
    EXPECT_EQ(DrawsAt(figure2), 1);
    for (const wchar_t* name : {L"a_skip", L"a_final_b35r1_mg", L"a_back_start"})
        EXPECT_EQ(ring->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(ring->IsActive(), 1);
    ring->RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_EQ(ring->IsActive(), 0);
    EXPECT_EQ(DrawsAt(figure2), 0);
    Click(2);
    Wait(kCrawl);
    EXPECT_EQ(Layout(), (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(SoundCount(L"35_Klikaem_po_figurke"), 0);
    EXPECT_EQ(ring->Ran(L"a_final_b35r1_mg"), 0);

    // Once the story marks it solved, it opens without figures.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B35R1CompleteMG", 1);
    LeaveAndReturn();
    EXPECT_EQ(ring->IsActive(), 0);
    EXPECT_EQ(DrawsAt(figure2), 0);
    EXPECT_EQ(DrawsAt({300, 0, 200}), 1);
}

TEST_F(SnakeRing, LeavingMidCrawlReturnsToTheStartLayout)
{
    Open();
    Click(2);
    Wait(kCrawl);
    Click(1);
    Wait(0.1f);
    ASSERT_EQ(ring->IsBusy(), 1);
    LeaveAndReturn();
    EXPECT_EQ(ring->IsBusy(), 0);
    EXPECT_EQ(ring->IsActive(), 1);
    EXPECT_EQ(Layout(), (std::vector<int>{2, 0, 3, 1}));
    ExpectOnPlaces();
    Click(2);
    Wait(kCrawl);
    EXPECT_EQ(Layout(), (std::vector<int>{0, 2, 3, 1}));
}
