// The emblem rings: won from the start arrangement by a searched sequence of swaps and turns, the
// pairs, the centre button, the skip's fade, queries and a return after the win.
#include "src/puzzles/Level_4_MG.h"

#include "engine/objects/StaticObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
using merrow::test::SPiece;
using Emblem = CLevel_4_MG;
constexpr int kN = Emblem::kParts;

// Parts 1..8: drawn model and hit model.
const std::pair<const char*, const char*> kParts[kN] = {
    {"S_GolubSmall", "T_GolubSmall"}, {"S_ChertBig", "T_ChertBig"},   {"S_CherepSmall", "T_CherepSmall"},
    {"S_angelSmall", "T_angelSmall"}, {"S_GlolubBig", "T_GlolubBig"}, {"S_ChertSmall", "T_ChertSmall"},
    {"S_CherepBig", "T_CherepBig"},   {"S_AngelBig", "T_AngelBig"},
};
// Outer slots 0..3 on the ring's circle, inner slots 4..7 inside it.
const std::pair<float, float> kSlots[kN] = {{198, 60}, {-11, -149}, {-220, 60}, {-11, 269},
                                            {90, 60},  {-11, -40},  {-110, 60}, {-11, 160}};

enum class EMove
{
    Swap0,
    Swap1,
    Swap2,
    Swap3,
    Turn,
};

// The arrangement as part numbers in slots 0..7; solved is 5 6 7 8 1 2 3 4.
using State = std::vector<int>;
State Apply(State s, EMove m)
{
    if (m == EMove::Turn)
    {
        std::rotate(s.begin(), s.begin() + 3, s.begin() + 4);
        return s;
    }
    const auto k = static_cast<std::size_t>(m);
    std::swap(s[k], s[k + 4]);
    return s;
}

class EmblemRings : public merrow::test::PuzzleFixture
{
protected:
    void Build()
    {
        std::vector<SPiece> pieces = {{"S_B4Back", "", -480, -360}, {"S_Ctntr", "T_Centr", -11, 80}};
        for (int p = 0; p < kN; ++p)
        {
            const auto [x, z] = kSlots[Emblem::HomeOf(p)];
            pieces.push_back({kParts[p].first, kParts[p].second, x, z});
        }
        WriteScene("Level", "Back_4_MG", pieces);
    }
    EmblemRings()
    {
        Build();
        level = &Open<Emblem>("Level", "Back_4_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { level->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    State Arrangement() const
    {
        State s;
        for (int slot = 0; slot < kN; ++slot)
            s.push_back(level->PartIn(slot) + 1);
        return s;
    }
    // A press on the zone of part p's home slot, or on the centre; then a second and a frame.
    void Play(EMove m)
    {
        if (m == EMove::Turn)
            ClickOn("T_Centr");
        else
            ClickOn(kParts[static_cast<int>(m)].second);
        Wait(1.0f + 1.0f / 30.0f);
    }
    int PartActions() const
    {
        int n = 0;
        for (int p = 1; p <= kN; ++p)
            n += level->Ran(L"a_part_chage_B14MG4_0" + std::to_wstring(p));
        return n;
    }
    void ExpectHome() const
    {
        for (int p = 0; p < kN; ++p)
        {
            const auto* model = level->GetStaticObject(
                std::wstring(kParts[p].first, kParts[p].first + std::strlen(kParts[p].first)).c_str());
            ASSERT_NE(model, nullptr);
            const auto at = model->GetPosition3D();
            EXPECT_EQ(at.x, kSlots[Emblem::HomeOf(p)].first) << p;
            EXPECT_EQ(at.z, kSlots[Emblem::HomeOf(p)].second) << p;
        }
    }
    merrow::test::TObserved<Emblem>* level = nullptr;
};

const State kSolved = {5, 6, 7, 8, 1, 2, 3, 4};
const State kStartState = {7, 8, 4, 3, 6, 5, 1, 2};

std::vector<EMove> Solve(const State& from)
{
    auto moves = [](const State& s)
    {
        std::vector<std::pair<EMove, State>> out;
        for (EMove m : {EMove::Swap0, EMove::Swap1, EMove::Swap2, EMove::Swap3, EMove::Turn})
            out.emplace_back(m, Apply(s, m));
        return out;
    };
    auto path = merrow::test::SolveBreadthFirst(
        from, [](const State& s) { return s == kSolved; }, moves);
    EXPECT_TRUE(path.has_value());
    return path.value_or(std::vector<EMove>{});
}
} // namespace

TEST_F(EmblemRings, ASearchedSequenceOfSwapsAndTurnsWinsOnce)
{
    EXPECT_EQ(Arrangement(), kStartState);
    // Nothing moves before the start.
    Play(EMove::Swap0);
    EXPECT_EQ(Arrangement(), kStartState);
    Run(L"a_startB4MG");
    State expected = kStartState;
    for (EMove m : Solve(kStartState))
    {
        Play(m);
        expected = Apply(expected, m);
        EXPECT_EQ(Arrangement(), expected);
    }
    EXPECT_EQ(Arrangement(), kSolved);
    EXPECT_EQ(level->Ran(L"a_Back_4_MG_complete"), 1);
    EXPECT_EQ(KeyCount(L"B4_MG"), 1);
    EXPECT_EQ(level->IsRunning(), 0);
    EXPECT_GE(PartActions(), kN);
    for (int p = 1; p <= kN; ++p)
        EXPECT_GE(level->Ran(L"a_part_chage_B14MG4_0" + std::to_wstring(p)), 1) << p;
    ExpectHome();
    // Later presses change nothing.
    Play(EMove::Turn);
    Play(EMove::Swap2);
    EXPECT_EQ(Arrangement(), kSolved);
    EXPECT_EQ(level->Ran(L"a_Back_4_MG_complete"), 1);
}

TEST_F(EmblemRings, PairsTurnsAndTheCentreDuringASwap)
{
    Run(L"a_startB4MG");
    // Either part of a pair swaps the same two slots.
    Play(EMove::Swap1);
    EXPECT_EQ(Arrangement(), Apply(kStartState, EMove::Swap1));
    ClickOn(kParts[5].second);
    Wait(1.05f);
    EXPECT_EQ(Arrangement(), kStartState);
    EXPECT_EQ(SoundCount(L"04_Menyayutsya_mestami_chasti_2"), 2);
    // Mid-swap the outer parts bow away from the straight way.
    ClickOn(kParts[0].second);
    Wait(0.5f - 1.0f / 30.0f);
    EXPECT_EQ(level->Phase(), Emblem::EPhase::Swapping);
    const auto* moving = level->GetStaticObject(L"S_CherepBig");
    ASSERT_NE(moving, nullptr);
    EXPECT_GT(std::fabs(moving->GetPosition3D().z - 60.0f), 30.0f);
    // A centre press now is the button's only: no turn follows.
    ClickOn("T_Centr");
    EXPECT_TRUE(level->IsCentrePressed());
    Wait(1.1f);
    EXPECT_EQ(Arrangement(), Apply(kStartState, EMove::Swap0));
    EXPECT_EQ(SoundCount(L"04_Menyayutsya_mestami_chasti_4"), 0);
    // Four turns bring the outer ring back.
    const State before = Arrangement();
    for (int i = 0; i < 4; ++i)
    {
        Play(EMove::Turn);
        if (i < 3)
        {
            EXPECT_NE(Arrangement(), before);
        }
    }
    EXPECT_EQ(Arrangement(), before);
    EXPECT_EQ(SoundCount(L"04_Menyayutsya_mestami_chasti_4"), 4);
}

TEST_F(EmblemRings, TheSkipFadesEveryPartInAtHomeWithoutTheWinAction)
{
    Run(L"a_startB4MG");
    Play(EMove::Turn);
    Run(L"a_skipB4MG");
    Run(L"a_skipB4MG");
    EXPECT_EQ(KeyCount(L"B4_MG"), 1);
    EXPECT_EQ(level->Phase(), Emblem::EPhase::SkipFade);
    ExpectHome();
    const auto* model = level->GetStaticObject(L"S_GolubSmall");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetAlpha(), 0.0f);
    Wait(0.5f);
    EXPECT_NEAR(model->GetAlpha(), 0.5f, 0.05f);
    Wait(0.6f);
    EXPECT_EQ(model->GetAlpha(), 1.0f);
    EXPECT_EQ(level->IsRunning(), 0);
    EXPECT_EQ(level->Ran(L"a_Back_4_MG_complete"), 0);
    ExpectHome();
    // Skipped before the start, the parts still come back.
    LeaveAndReturn();
    Run(L"a_skipB4MG");
    Wait(1.1f);
    EXPECT_EQ(model->GetAlpha(), 1.0f);
}

TEST_F(EmblemRings, QueriesChangeNothing)
{
    for (const wchar_t* name : {L"a_back_start", L"a_startB4MG", L"a_skipB4MG"})
        EXPECT_EQ(level->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(level->IsRunning(), 0);
    EXPECT_EQ(KeyCount(L"B4_MG"), 0);
    EXPECT_EQ(Arrangement(), kStartState);
    // The panel's own skip is not this scene's.
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B4_MG"), 0);
}

TEST_F(EmblemRings, AReturnRebuildsTheStartAndAWonEmblemStaysSolved)
{
    Run(L"a_startB4MG");
    Play(EMove::Swap0);
    LeaveAndReturn();
    EXPECT_EQ(Arrangement(), kStartState);
    // Only a new episode stops it; a start only rebuilds the rings.
    EXPECT_EQ(level->IsRunning(), 1);
    level->InitEpisod(nullptr, nullptr);
    EXPECT_EQ(level->IsRunning(), 0);
    // After a win, in a fresh process: the slots still come from the file and every part is home.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B4_Win_mg4_pol", 1);
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_4_MG.xml"));
    ASSERT_NE(dynamic_cast<Emblem*>(made.get()), nullptr);
    level = &Open<Emblem>("Level", "Back_4_MG.xml");
    Start();
    EXPECT_EQ(Arrangement(), kSolved);
    level->UpdateSceneObjects(0.0f);
    ExpectHome();
}

namespace
{
using EmblemSample = merrow::test::PuzzleFixture;
} // namespace

TEST_F(EmblemSample, TheSampleEmblemIsWon)
{
    UseSampleGame();
    auto& level = Open<Emblem>("Level", "Back_4_MG.xml");
    Start();
    level.RunActionE(L"a_startB4MG", ACTION_RUN_NORMAL, nullptr, -1);
    for (const auto& [model, hit] : kParts)
        EXPECT_NE(level.GetTriangleObject(std::wstring(hit, hit + std::strlen(hit)).c_str()), nullptr) << hit;
    State s;
    for (int slot = 0; slot < kN; ++slot)
        s.push_back(level.PartIn(slot) + 1);
    EXPECT_EQ(s, kStartState);
    for (EMove m : Solve(s))
    {
        // The sample's zones: each slot's hit model over its place.
        if (m == EMove::Turn)
            ClickAt(-11.0f, 60.0f);
        else
        {
            const auto at = level.SlotPosition(static_cast<int>(m) + 4);
            ClickAt(at.x, at.z);
        }
        Wait(1.05f);
    }
    EXPECT_EQ(level.Ran(L"a_Back_4_MG_complete"), 1) << log.Text();
    EXPECT_EQ(KeyCount(L"B4_MG"), 1);
}
