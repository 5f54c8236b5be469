// The balance scales: played to the win once the beam settles, equal masses that level the beam
// without solving, clicks on moving pieces, the skip (empty pans, and a weight still on its way),
// queries, what the hook draws, and a return mid-puzzle.
#include "src/puzzles/Level_41_MG25.h"

#include "engine/objects/TriangleObject3D.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;
using L = CLevel_41_MG25;

using merrow::test::Name;

// Masses and the answer sets as the tests use them: weights by mass, stones by number 1..10.
const std::vector<int> kWin = {2, 5, 10, 20};

// The level's own runs (a level runs its actions through RunAction, which the fixture's observer
// does not see).
class CCountedScales : public L
{
public:
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name && runType == ACTION_RUN_NORMAL)
            own.emplace_back(name);
        return L::RunAction(name, runType, query, mask);
    }
    int Own(const std::wstring& name) const
    {
        return static_cast<int>(std::count(own.begin(), own.end(), name));
    }
    std::vector<std::wstring> own;
};

class Scales : public merrow::test::PuzzleFixture
{
protected:
    Scales()
    {
        std::vector<SPiece> pieces = {{"A_PuhLetaet_03", "", -500, -370}, {"S_Perekladina", "", 0, 120},
                                      {"S_Strelka", "", 0, 160},          {"S_ChashaL", "T_ChashaL", -215, 0},
                                      {"S_ChashaR", "T_ChashaR", 215, 0}, {"S_MebelLeft", "", -215, -30},
                                      {"S_MebelRight", "", 215, -30},     {"S_TenPerekl_01", "", 0, -90},
                                      {"S_TenChashaL_02", "", -150, -90}, {"S_TenChashaR_02", "", 150, -90},
                                      {"S_TenPerekl_02", "", 0, -110},    {"S_TenChashaL_01", "", -160, -110},
                                      {"S_TenChashaR_01", "", 160, -110}};
        for (int i = 0; i < L::kWeights; ++i)
        {
            const int m = L::kWeightMasses[static_cast<std::size_t>(i)];
            const float x = -480.0f + 60.0f * static_cast<float>(i);
            pieces.push_back({Name("S_Girya_%d", m), Name("T_Girya%d", m), x, -250});
            pieces.push_back({Name("S_TenGiri_%d", m), "", x + 1, -262});
            pieces.push_back(
                {Name("S_GiryaPlace_%d", m), Name("T_GiryaPlace_%d", m), -290.0f + 22.0f * i, 30});
        }
        for (int n = 1; n <= L::kStones; ++n)
        {
            const float x = -40.0f + 50.0f * static_cast<float>(n);
            pieces.push_back({Name("S_Kamen_%.2d", n), Name("T_Kamen_%.2d", n), x, -330});
            pieces.push_back({Name("S_TenKamen_%.2d", n), "", x + 1, -342});
            pieces.push_back(
                {Name("S_KamenChasha_%.2d", n), Name("T_KamenChasha_%.2d", n), 120.0f + 20.0f * n, 60});
        }
        WriteScene("Level", "Back_41_MG25", pieces);
        scales = &Open<CCountedScales>("Level", "Back_41_MG25.xml");
        Start();
    }
    void Run(const wchar_t* action) { scales->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Activate()
    {
        Run(L"a_activate_minigame_b41mg25");
        Frame();
    }
    static int WeightIndex(int mass)
    {
        for (int i = 0; i < L::kWeights; ++i)
            if (L::kWeightMasses[static_cast<std::size_t>(i)] == mass)
                return i;
        return -1;
    }
    // A click where the piece's current hit model stands now (the pans tilt).
    void ClickPiece(const L::SPiece& piece)
    {
        const CEntryRef& hit = piece.state == L::kInPan ? piece.panHit : piece.tableHit;
        qelgame::CTriangleObject3D* t = hit.Trigger(*scales);
        ASSERT_NE(t, nullptr);
        ClickAt(t->GetPosition3D().x + 2.0f, t->GetPosition3D().z + 2.0f);
    }
    // A piece on its way moves 4 dt of its path a frame; a click releases two frames on, where the
    // pointer must then be.
    void ClickMoving(const L::SPiece& piece)
    {
        const float t = piece.t + 2.0f * 4.0f / 60.0f;
        const qelmath::Vec3<float> p = piece.start + (piece.target - piece.start) * t;
        ClickAt(p.x + 2.0f, p.z + 2.0f);
    }
    void ClickWeight(int mass) { ClickPiece(scales->Weight(WeightIndex(mass))); }
    void ClickStone(int n) { ClickPiece(scales->Stone(n - 1)); }
    void PutAnswer()
    {
        for (int m : kWin)
            ClickWeight(m);
        for (int i : L::kAnswerStones)
            ClickStone(i + 1);
    }
    int Completed() const { return scales->Own(L"a_Back_41_MG25_complete"); }
    std::vector<std::string> DrawnStones()
    {
        std::vector<std::string> out;
        for (const std::string& n : Drawn(Draw()))
            if (n.rfind("S_Kamen", 0) == 0)
                out.push_back(n);
        return out;
    }

    merrow::test::TObserved<CCountedScales>* scales = nullptr;
};
} // namespace

TEST_F(Scales, TheAnswerSolvesOnceTheBeamHasSettled)
{
    Activate();
    for (int m : kWin)
        ClickWeight(m);
    Wait(1.0f);
    EXPECT_FLOAT_EQ(scales->Total(0), 37.0f);
    EXPECT_GT(scales->Angle(), 0.0f); // the left pan goes down
    EXPECT_EQ(SoundCount(L"41_Klikaem_po_girke_1"), 4);
    for (int i : L::kAnswerStones)
        ClickStone(i + 1);
    Wait(0.3f);
    EXPECT_FLOAT_EQ(scales->Total(1), 37.0f);
    // Level in weight, but the beam still swings: not yet.
    EXPECT_EQ(Completed(), 0);
    Wait(10.0f);
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(scales->IsActive(), 0);
    // Every stone stands on the table; the answer stones are no longer drawn; the pans are empty.
    for (int i = 0; i < L::kStones; ++i)
    {
        EXPECT_EQ(scales->Stone(i).state, L::kOnTable) << i;
        EXPECT_EQ(scales->Stone(i).taken,
                  std::count(L::kAnswerStones.begin(), L::kAnswerStones.end(), i) ? 1 : 0);
    }
    EXPECT_EQ(DrawnStones().size(), 6u);
    EXPECT_FLOAT_EQ(scales->Total(0), 0.0f);
    EXPECT_FLOAT_EQ(scales->Total(1), 0.0f);
    // Later input changes nothing; the level registers no mini-game.
    ClickWeight(1);
    Wait(10.0f);
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(scales->Weight(0).state, L::kOnTable);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(Scales, EqualMassesLevelTheBeamWithoutSolving)
{
    Activate();
    ClickWeight(1);
    ClickWeight(2);
    ClickStone(7); // mass 3
    Wait(10.0f);
    EXPECT_FLOAT_EQ(scales->Total(0), 3.0f);
    EXPECT_FLOAT_EQ(scales->Total(1), 3.0f);
    EXPECT_NEAR(scales->Angle(), 0.0f, 0.01f);
    EXPECT_EQ(Completed(), 0);
    // Taking the stone out again tilts the beam to the weights.
    ClickStone(7);
    Wait(5.0f);
    EXPECT_NEAR(scales->Angle(), L::kTilt, 0.01f);
    EXPECT_EQ(SoundCount(L"41_Klikaem_po_mineralu_0"), 1);
}

TEST_F(Scales, ClicksOnMovingPiecesSendWeightsBackAndStonesIn)
{
    Activate();
    ClickWeight(15);
    ASSERT_EQ(scales->Weight(WeightIndex(15)).state, L::kMoving);
    ClickMoving(scales->Weight(WeightIndex(15)));
    Wait(1.0f);
    EXPECT_EQ(scales->Weight(WeightIndex(15)).state, L::kOnTable);
    EXPECT_FLOAT_EQ(scales->Total(0), 0.0f);

    ClickStone(5);
    ClickMoving(scales->Stone(4)); // still moving: it goes on into the pan
    Wait(1.0f);
    EXPECT_EQ(scales->Stone(4).state, L::kInPan);
    EXPECT_FLOAT_EQ(scales->Total(1), 14.0f);
}

TEST_F(Scales, TheSkipCompletesEmptyPansAtOnceAndRearrangesPiecesOnTheirWay)
{
    Activate();
    Run(L"a_skip");
    EXPECT_EQ(Completed(), 1);
    for (int i = 0; i < L::kWeights; ++i)
        EXPECT_EQ(scales->Weight(i).state, L::kOnTable);
    Wait(10.0f);
    EXPECT_EQ(Completed(), 1);

    // A weight still moving into the pan is sent back too, so the pans reach 37 and the skip completes.
    Start();
    Activate();
    ClickWeight(15);
    ClickStone(1);
    Wait(0.1f);
    Run(L"a_skip");
    EXPECT_EQ(Completed(), 1); // the first visit's only
    Wait(10.0f);
    EXPECT_EQ(Completed(), 2);
    EXPECT_EQ(scales->Weight(WeightIndex(15)).state, L::kOnTable);
    EXPECT_EQ(scales->Stone(0).state, L::kOnTable);
    // A second skip does not complete again.
    Run(L"a_skip");
    Wait(10.0f);
    EXPECT_EQ(Completed(), 2);
}

TEST_F(Scales, QueriesChangeNothingAndTheHookDrawsTheBalance)
{
    for (const wchar_t* name : {L"a_back_start", L"a_activate_minigame_b41mg25", L"a_skip",
                                L"a_Back_41_MG25_complete", L"a_skip_weight_on_b41mg25"})
        EXPECT_EQ(scales->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(scales->IsActive(), 0);
    EXPECT_EQ(Completed(), 0);
    // Inactive: clicks do nothing, and the pieces are drawn only by the hook, which is off.
    ClickWeight(20);
    EXPECT_EQ(scales->Weight(WeightIndex(20)).state, L::kOnTable);
    EXPECT_TRUE(DrawnStones().empty());
    // The story flag activates it at the start.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B41MGActiveNow", 1);
    Start();
    EXPECT_EQ(scales->IsActive(), 1);
    EXPECT_EQ(DrawnStones().size(), 10u);
    // A hovered weight on the table is drawn once more as an overlay, with the click look.
    const auto& w = scales->Weight(0);
    MoveTo(w.tablePos.x + 2.0f, w.tablePos.z + 2.0f);
    Frame();
    EXPECT_EQ(Look(), L"cur_click");
    std::size_t weight1 = 0;
    for (const std::string& n : Drawn(Draw()))
        weight1 += n == "S_Girya_1";
    EXPECT_EQ(weight1, 2u);
    Run(L"a_off_render_ex_b41mg25");
    EXPECT_TRUE(DrawnStones().empty());
}

TEST_F(Scales, ALeaveAndReturnStartsWithEmptyPans)
{
    Activate();
    ClickWeight(20);
    ClickStone(2);
    Wait(1.0f);
    EXPECT_FLOAT_EQ(scales->Total(0), 20.0f);
    LeaveAndReturn();
    EXPECT_FLOAT_EQ(scales->Total(0), 0.0f);
    EXPECT_FLOAT_EQ(scales->Total(1), 0.0f);
    EXPECT_EQ(scales->IsActive(), 0);
    Activate();
    Wait(2.0f);
    EXPECT_NEAR(scales->Angle(), 0.0f, 1e-4f);
    PutAnswer();
    Wait(12.0f);
    EXPECT_EQ(Completed(), 1);
}

namespace
{
// The sample's own scales (tools/make_sample_scenes.py): every piece is there and the answer wins.
class ScalesSample : public merrow::test::PuzzleFixture
{
};
} // namespace

TEST_F(ScalesSample, TheSampleScalesBalanceWithTheAnswer)
{
    UseSampleGame();
    auto& scales = Open<CCountedScales>("Level", "Back_41_MG25.xml");
    Start();
    scales.RunActionE(L"a_activate_minigame_b41mg25", ACTION_RUN_NORMAL, nullptr, -1);
    Frame();
    auto click = [&](const L::SPiece& piece)
    {
        qelgame::CTriangleObject3D* t = piece.tableHit.Trigger(scales);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(piece.pan.Object(scales), nullptr);
        ClickAt(t->GetPosition3D().x + 2.0f, t->GetPosition3D().z + 2.0f);
        Wait(0.5f);
    };
    for (int m : kWin)
        for (int i = 0; i < L::kWeights; ++i)
            if (L::kWeightMasses[static_cast<std::size_t>(i)] == m)
                click(scales.Weight(i));
    for (int i : L::kAnswerStones)
        click(scales.Stone(i));
    EXPECT_FLOAT_EQ(scales.Total(0), 37.0f);
    EXPECT_FLOAT_EQ(scales.Total(1), 37.0f);
    Wait(10.0f);
    EXPECT_EQ(scales.Own(L"a_Back_41_MG25_complete"), 1) << log.Text();
    EXPECT_EQ(log.Count("Invalid dynamic cast"), 0u) << log.Text();
}
