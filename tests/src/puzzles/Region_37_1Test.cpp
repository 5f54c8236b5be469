// The spine of three vertebrae: the win by parity, which vertebrae a click moves, a click during a
// move, a shuffled spine solved by search, the skip before and after activation, the glow and the
// hook's drawing, queries and a return mid-move.
#include "src/puzzles/Region_37_1.h"

#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace
{
using merrow::test::SPiece;
using V = qelmath::Vec3<float>;

// Where the scene puts each vertebra (its centre); the glows stand a little above.
const V kCentres[] = {{0, 0, 30}, {5, 0, -50}, {-5, 0, -130}};
// Large enough that the half-unit tolerance in DrawsAt never counts a glow as its vertebra, or the
// reverse.
const V kGlowOffset{0, 0, 12};
// Where a vertebra rests at index 0; kRight holds index 2, and the odd indexes 1 and 3 both rest
// on kCentres.
const V kLeft[] = {{-87, 0, 20}, {-77, 0, -54}, {-61, 0, -132}};
const V kRight[] = {{66, 0, 25}, {64, 0, -53}, {61, 0, -129}};
// A move lasts about a second; the extra thirtieth lets it land before the positions are compared
// exactly.
constexpr float kMove = 1.0f + 1.0f / 30.0f;

using merrow::test::Name;

class Spine : public merrow::test::PuzzleFixture
{
protected:
    // The task has to be in the profile before the region opens, because the region takes its
    // active state from it at the start.
    void Open(bool activeTask = false)
    {
        if (activeTask)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B37R1ActiveMG", 1);
        std::vector<SPiece> pieces = {{"S_R371Back", "", -480, -360}};
        for (int n = 1; n <= 3; ++n)
        {
            const V& c = kCentres[n - 1];
            pieces.push_back({Name("S_Pozvonok_%.2d", n), Name("TM_B37R1Pozvonok%d", n), c.x, c.z});
            pieces.push_back({Name("S_Sel_%.2d", n), "", c.x + kGlowOffset.x, c.z + kGlowOffset.z});
        }
        WriteScene("Regions", "Back_37_reg_1", pieces);
        spine = &PuzzleFixture::Open<CRegion_37_1>("Regions", "Back_37_reg_1.xml");
        Start();
    }
    void Run(const wchar_t* action) { spine->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    // vertebra: 1..3.
    void Click(int vertebra)
    {
        // Reads the current position, so the click also hits a vertebra that is still moving.
        const V at = spine->GetPosition(vertebra - 1);
        ClickAt(at.x + 2.0f, at.z + 2.0f);
    }
    std::vector<int> Indexes() const
    {
        std::vector<int> indexes;
        for (int v = 0; v < 3; ++v)
            indexes.push_back(spine->GetVertebra(v).index);
        return indexes;
    }
    // Every vertebra at rest exactly on the position of its index.
    void ExpectAtRest()
    {
        // For the start indexes 2, 0, 2 this expects kRight[0], kLeft[1] and kRight[2].
        for (int v = 0; v < 3; ++v)
        {
            const int i = spine->GetVertebra(v).index;
            const V expected = i == 0 ? kLeft[v] : i == 2 ? kRight[v] : kCentres[v];
            EXPECT_FALSE(spine->IsMoving(v)) << v;
            EXPECT_FLOAT_EQ(spine->GetPosition(v).x, expected.x) << v;
            EXPECT_FLOAT_EQ(spine->GetPosition(v).z, expected.z) << v;
        }
    }
    // Counts draws by the translation of their world matrix in x and z; height is ignored. It
    // draws anew on each call, so the count reflects the state at that moment.
    int DrawsAt(const V& at)
    {
        int n = 0;
        for (const qelcore::SDrawRecord& d : Draw())
            if (std::abs(d.world.m[3][0] - at.x) < 0.5f && std::abs(d.world.m[3][2] - at.z) < 0.5f)
                ++n;
        return n;
    }

    // Null until Open sets it, so a test calls Open before any helper that reaches the region.
    merrow::test::TObserved<CRegion_37_1>* spine = nullptr;
};
} // namespace

TEST_F(Spine, ClickingByParityFromTheBottomStraightensTheSpineAndWinsOnce)
{
    Open();
    EXPECT_EQ(Indexes(), (std::vector<int>{2, 0, 2}));
    ExpectAtRest();
    Run(L"a_activate_mg_b37r1");
    // A click on v also steps v - 1, so working upwards from 3 never disturbs a vertebra already
    // passed. From 2, 0, 2 the click on 3 gives 2, 1, 3; vertebra 2 is now odd and is skipped; the
    // click on 1 gives 3, 1, 3. The parity is read afresh each round because the previous click
    // may have changed it.
    for (int v = 3; v >= 1; --v)
        if (spine->GetVertebra(v - 1).index % 2 == 0)
        {
            Click(v);
            Wait(kMove);
        }
    // Index 3 is the centre as well as 1.
    EXPECT_EQ(Indexes(), (std::vector<int>{3, 1, 3}));
    ExpectAtRest();
    EXPECT_EQ(spine->Ran(L"a_final_b37r1"), 1);
    EXPECT_EQ(spine->IsActive(), 0);
    EXPECT_EQ(SoundCount(L"37_Klikaem_po_chasti_hrebta"), 2);
    // Were this click still taken, the indexes would become 0, 2, 3.
    Click(2);
    Wait(kMove);
    EXPECT_EQ(Indexes(), (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(spine->Ran(L"a_final_b37r1"), 1);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(Spine, AClickMovesTheVertebraAndTheOneAboveIt)
{
    struct SCase
    {
        int vertebra;
        std::vector<int> indexes;
    };
    // All three start from 2, 0, 2. Vertebra 1 has none above it, so its click changes one index;
    // the others change two.
    const SCase cases[] = {{1, {3, 0, 2}}, {2, {3, 1, 2}}, {3, {2, 1, 3}}};
    for (const SCase& c : cases)
    {
        Open(true);
        Click(c.vertebra);
        // The indexes step at the click itself, while the positions need the whole move to catch
        // up.
        EXPECT_EQ(Indexes(), c.indexes) << c.vertebra;
        Wait(kMove);
        ExpectAtRest();
    }
}

TEST_F(Spine, AClickDuringAMoveStartsAgainFromWhereItWasHeading)
{
    Open(true);
    Click(1);
    Wait(0.5f);
    // Half-way from the right to the centre.
    EXPECT_GT(spine->GetPosition(0).x, kCentres[0].x + 10.0f);
    // The index goes 2, 3, then wraps to 0. The second move starts from the centre, the place of
    // index 3, so the vertebra jumps there from half-way.
    Click(1);
    EXPECT_EQ(spine->GetVertebra(0).fromIndex, 3);
    EXPECT_EQ(spine->GetVertebra(0).index, 0);
    EXPECT_NEAR(spine->GetPosition(0).x, kCentres[0].x, 1.0f);
    Wait(kMove);
    ExpectAtRest();
    EXPECT_FLOAT_EQ(spine->GetPosition(0).x, kLeft[0].x);
}

TEST_F(Spine, AShuffledSpineIsStraightenedByTheClicksASearchFinds)
{
    Open(true);
    using State = std::vector<int>;
    // Tests parity instead of a fixed goal, since 1 and 3 are the same place: 3, 1, 3 counts as
    // straight.
    const auto straight = [](const State& s)
    { return std::all_of(s.begin(), s.end(), [](int i) { return i % 2; }); };
    const auto moves = [](const State& s)
    {
        std::vector<std::pair<int, State>> out;
        for (int v = 1; v <= 3; ++v)
        {
            State n = s;
            // Mirrors the region's click rule: v = 3 steps vertebrae 3 and 2, while for v = 1 the
            // lower bound keeps k from reaching 0.
            for (int k = v; k >= std::max(1, v - 1); --k)
                n[k - 1] = (n[k - 1] + 1) % 4;
            out.emplace_back(v, n);
        }
        return out;
    };
    // The fixed seed gives the same shuffle on each run.
    std::minstd_rand random(37);
    for (int i = 0; i < 7; ++i)
    {
        auto options = moves(Indexes());
        // A straight spine would win and end the puzzle mid-shuffle, leaving later clicks ignored.
        options.erase(
            std::remove_if(options.begin(), options.end(), [&](const auto& m) { return straight(m.second); }),
            options.end());
        ASSERT_FALSE(options.empty());
        Click(options[random() % options.size()].first);
        Wait(kMove);
    }
    ASSERT_FALSE(straight(Indexes()));
    const auto solution = merrow::test::SolveBreadthFirst(Indexes(), straight, moves);
    ASSERT_TRUE(solution.has_value());
    for (int v : *solution)
    {
        Click(v);
        Wait(kMove);
    }
    ExpectAtRest();
    EXPECT_EQ(spine->Ran(L"a_final_b37r1"), 1);
}

TEST_F(Spine, ASkipBeforeActivationCentresTheSpineAndWinsOnActivation)
{
    Open();
    // Not live yet: no click is taken and nothing glows.
    Click(3);
    Wait(0.5f);
    // A click that was taken would have left 2, 1, 3.
    EXPECT_EQ(Indexes(), (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(spine->GetVertebra(2).glow, 0.0f);
    EXPECT_EQ(spine->OnAction(L"a_skip", ACTION_RUN_QUERY), 1);
    EXPECT_EQ(spine->OnAction(L"a_activate_mg_b37r1", ACTION_RUN_QUERY), 1);
    EXPECT_EQ(spine->IsActive(), 0);
    EXPECT_EQ(Indexes(), (std::vector<int>{2, 0, 2}));
    Run(L"a_skip");
    Wait(kMove);
    // The skip sets index 1 outright; stepping to the next odd index would have given 3, 1, 3.
    EXPECT_EQ(Indexes(), (std::vector<int>{1, 1, 1}));
    ExpectAtRest();
    EXPECT_EQ(spine->Ran(L"a_final_b37r1"), 0);
    Run(L"a_activate_mg_b37r1");
    // The spine is already straight, so one frame after activation is enough for the win, without
    // a click.
    Frame();
    EXPECT_EQ(spine->Ran(L"a_final_b37r1"), 1);
    Run(L"a_skip");
    Wait(kMove);
    EXPECT_EQ(spine->Ran(L"a_final_b37r1"), 1);
}

TEST_F(Spine, TheHookDrawsTheVertebraeAndAGlowOnlyUnderThePointer)
{
    Open();
    // Before activation the object pass draws the models, never the glows.
    const V right3 = kRight[2];
    EXPECT_EQ(DrawsAt(right3), 1);
    EXPECT_EQ(DrawsAt(right3 + kGlowOffset), 0);
    Run(L"a_activate_mg_b37r1");
    EXPECT_EQ(DrawsAt(right3), 1);
    MoveTo(right3.x + 2.0f, right3.z + 2.0f);
    // Time for the glow to rise past half; fading back to exactly zero is given 0.4 s below.
    Wait(0.2f);
    EXPECT_EQ(Look(), L"cur_click");
    EXPECT_GT(spine->GetVertebra(2).glow, 0.5f);
    EXPECT_EQ(DrawsAt(right3 + kGlowOffset), 1);
    MoveTo(400.0f, 300.0f);
    Wait(0.4f);
    EXPECT_EQ(spine->GetVertebra(2).glow, 0.0f);
    EXPECT_EQ(DrawsAt(right3 + kGlowOffset), 0);
}

TEST_F(Spine, LeavingMidMoveReturnsToTheStart)
{
    Open(true);
    Click(3);
    Wait(0.5f);
    LeaveAndReturn();
    // The click had already set the indexes to 2, 1, 3, so this shows the return resets them and
    // doesn't merely finish the move.
    EXPECT_EQ(Indexes(), (std::vector<int>{2, 0, 2}));
    ExpectAtRest();
    EXPECT_EQ(spine->IsActive(), 1);
    // The active state is read again on return, while the start layout doesn't depend on it.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B37R1ActiveMG", 0);
    LeaveAndReturn();
    EXPECT_EQ(spine->IsActive(), 0);
    ExpectAtRest();
}
