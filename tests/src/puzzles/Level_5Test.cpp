// The rope-pulling puzzle: played in its order to the win, a wrong pull and the rise of every rope,
// clicks while ropes move, holding the button, a missing rope, the skip, queries and a return.
#include "src/puzzles/Level_5.h"

#include "engine/objects/StaticObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;

constexpr float kRopeZ = 100.0f;
// A pull or a rise takes 1 / 3.5 s: 18 frames of 1/60 s.
constexpr float kPullTime = 0.3f;

class RopePuzzle : public merrow::test::PuzzleFixture
{
protected:
    void Build(int withoutHit = -1, bool flag = false)
    {
        std::vector<SPiece> pieces = {{"S_B5Back", "", -480, -360}};
        // The hit models hang below the ropes, so a pulled rope does not move off its own.
        for (int r = 0; r < CLevel_5::kRopes; ++r)
            pieces.push_back({Name("O_Verevka1_%.2d", r + 1),
                              r == withoutHit ? "" : Name("TM_Verevka_%.2d", r + 1), -200.0f + 100.0f * r,
                              kRopeZ});
        WriteScene("Level", "Back_5", pieces);
        if (flag)
            mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"open_game_mgverevka_b5fake", 1);
        ropes = &Open<CLevel_5>("Level", "Back_5.xml");
        Start();
    }
    void Run(const wchar_t* action) { ropes->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Pull(int rope) { ClickOn(Name("TM_Verevka_%.2d", rope + 1)); }
    float Z(int rope) const { return ropes->RopeModel(rope)->GetPosition3D().z; }
    std::vector<float> Heights() const
    {
        std::vector<float> z;
        for (int r = 0; r < CLevel_5::kRopes; ++r)
            z.push_back(Z(r));
        return z;
    }
    static std::vector<float> All(float z) { return std::vector<float>(CLevel_5::kRopes, z); }

    merrow::test::TObserved<CLevel_5>* ropes = nullptr;
};
} // namespace

TEST_F(RopePuzzle, PulledInItsOrderEveryRopeStaysDownAndItWinsOnce)
{
    Build();
    EXPECT_EQ(ropes->IsRunning(), 0);
    Run(L"a_start_mgverevka_b5");
    for (int i = 0; i < CLevel_5::kRopes; ++i)
    {
        Pull(CLevel_5::kOrder[static_cast<std::size_t>(i)]);
        EXPECT_EQ(ropes->GetStep(), i);
        EXPECT_EQ(ropes->Ran(L"a_win_mgverevka_b5"), 0);
        Wait(kPullTime);
        EXPECT_EQ(Z(CLevel_5::kOrder[static_cast<std::size_t>(i)]), kRopeZ - CLevel_5::kDrop);
    }
    EXPECT_EQ(ropes->Ran(L"a_win_mgverevka_b5"), 1);
    EXPECT_EQ(ropes->IsRunning(), 0);
    EXPECT_EQ(Heights(), All(kRopeZ - CLevel_5::kDrop));
    EXPECT_EQ(SoundCount(L"05_Tyanem_verevku_vniz"), 5);
    EXPECT_EQ(SoundCount(L"05_Verevka_ostalas"), 5);
    EXPECT_EQ(SoundCount(L"05_Verevki_podnyalis"), 0);
    // Later clicks and skips change nothing; no mini-game is recorded.
    for (int r = 0; r < CLevel_5::kRopes; ++r)
        Pull(r);
    Run(L"a_skip");
    Wait(1.0f);
    EXPECT_EQ(ropes->Ran(L"a_win_mgverevka_b5"), 1);
    EXPECT_EQ(SoundCount(L"05_Tyanem_verevku_vniz"), 5);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(RopePuzzle, AWrongPullGoesDownThenEveryRopeRisesAndTheOrderRestarts)
{
    Build();
    Run(L"a_start_mgverevka_b5");
    const int first = CLevel_5::kOrder[0], second = CLevel_5::kOrder[1], wrong = CLevel_5::kOrder[2];
    Pull(first);
    // A click while the rope moves is ignored.
    Pull(second);
    EXPECT_EQ(ropes->GetStep(), 0);
    EXPECT_EQ(ropes->GetRope(second).pulling, 0);
    Wait(kPullTime);
    EXPECT_EQ(Z(first), kRopeZ - CLevel_5::kDrop);
    // Held down over the wrong rope: nothing until the release.
    const auto [x, z] = PointOn(Name("TM_Verevka_%.2d", wrong + 1));
    MoveTo(x, z);
    Button(true);
    Wait(0.2f);
    EXPECT_EQ(ropes->GetRope(wrong).pulling, 0);
    EXPECT_EQ(Look(), L"cur_click");
    Button(false);
    Frame();
    EXPECT_EQ(ropes->GetStep(), -1);
    EXPECT_EQ(ropes->IsResetting(), 1);
    // First the wrong rope goes down alone, then every rope rises together.
    Wait(kPullTime - 1.0f / 60.0f);
    EXPECT_LT(Z(wrong), kRopeZ);
    EXPECT_EQ(SoundCount(L"05_Verevki_podnyalis"), 0);
    Frame();
    EXPECT_EQ(Z(wrong), kRopeZ - CLevel_5::kDrop);
    EXPECT_EQ(Z(first), kRopeZ - CLevel_5::kDrop);
    EXPECT_EQ(SoundCount(L"05_Verevki_podnyalis"), 1);
    Pull(second);
    EXPECT_EQ(ropes->GetRope(second).pulling, 0);
    EXPECT_EQ(SoundCount(L"05_Verevki_podnyalis"), 1);
    EXPECT_GT(Z(first), kRopeZ - CLevel_5::kDrop);
    EXPECT_LT(Z(first), kRopeZ);
    EXPECT_FLOAT_EQ(Z(first), Z(wrong));
    Wait(kPullTime);
    EXPECT_EQ(ropes->IsResetting(), 0);
    EXPECT_EQ(Heights(), All(kRopeZ));
    EXPECT_EQ(SoundCount(L"05_Verevki_podnyalis"), 1);
    // The order starts again from its first rope: what was right before is right again.
    for (int r : CLevel_5::kOrder)
    {
        Pull(r);
        Wait(kPullTime);
    }
    EXPECT_EQ(ropes->Ran(L"a_win_mgverevka_b5"), 1);
}

TEST_F(RopePuzzle, ARopeWithoutItsHitModelCannotBePulledOnlyTheSkipWins)
{
    const int missing = CLevel_5::kOrder[3];
    Build(missing, true);
    EXPECT_EQ(ropes->IsRunning(), 1);
    for (int i = 0; i < 3; ++i)
    {
        Pull(CLevel_5::kOrder[static_cast<std::size_t>(i)]);
        Wait(kPullTime);
    }
    ClickAt(-200.0f + 100.0f * missing + 2.0f, kRopeZ + 2.0f);
    Wait(kPullTime);
    EXPECT_EQ(ropes->GetStep(), 2);
    // The skip takes over a pull under way: the rope goes on from where it hangs.
    Pull(CLevel_5::kOrder[4]);
    Wait(0.1f);
    const float midway = Z(CLevel_5::kOrder[4]);
    EXPECT_LT(midway, kRopeZ);
    Run(L"a_skip");
    Frame();
    EXPECT_LE(Z(CLevel_5::kOrder[4]), midway);
    EXPECT_EQ(SoundCount(L"05_Tyanem_verevku_vniz"), 5);
    Wait(0.45f);
    EXPECT_EQ(ropes->Ran(L"a_win_mgverevka_b5"), 0);
    Wait(0.1f);
    EXPECT_EQ(ropes->Ran(L"a_win_mgverevka_b5"), 1);
    EXPECT_EQ(Heights(), All(kRopeZ - CLevel_5::kDrop));
    Run(L"a_skip");
    Wait(1.0f);
    EXPECT_EQ(ropes->Ran(L"a_win_mgverevka_b5"), 1);
}

TEST_F(RopePuzzle, QueriesChangeNothingAndTheHookDrawsEveryRope)
{
    Build();
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_start_mgverevka_b5"})
        EXPECT_EQ(ropes->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(ropes->IsRunning(), 0);
    EXPECT_EQ(ropes->IsSkipping(), 0);
    // The first rope's entry draws itself, then every rope that is up with its hover overlay (the
    // others are off the object pass); a rope that is down has no overlay.
    const std::vector<std::string> up = {"S_B5Back",      "O_Verevka1_01", "O_Verevka1_01", "O_Verevka1_01",
                                         "O_Verevka1_02", "O_Verevka1_02", "O_Verevka1_03", "O_Verevka1_03",
                                         "O_Verevka1_04", "O_Verevka1_04", "O_Verevka1_05", "O_Verevka1_05"};
    EXPECT_EQ(Drawn(Draw()), up);
    Run(L"a_skip");
    Wait(0.6f);
    EXPECT_EQ(Draw().size(), 1u + 1u + CLevel_5::kRopes);
}

TEST_F(RopePuzzle, AReturnBringsEveryRopeUpAndRunsOnlyWithTheStoryFlag)
{
    for (const bool flag : {false, true})
    {
        SCOPED_TRACE(flag);
        mCurrentProfile = CUserProfile{};
        Build(-1, flag);
        Run(L"a_start_mgverevka_b5");
        Pull(CLevel_5::kOrder[0]);
        Wait(kPullTime);
        Pull(CLevel_5::kOrder[1]);
        LeaveAndReturn();
        EXPECT_EQ(ropes->GetStep(), -1);
        EXPECT_EQ(ropes->IsMoving(), 0);
        EXPECT_EQ(Heights(), All(kRopeZ));
        EXPECT_EQ(ropes->IsRunning(), flag ? 1 : 0);
        Pull(CLevel_5::kOrder[0]);
        EXPECT_EQ(ropes->GetStep(), flag ? 0 : -1);
    }
}

namespace
{
// The sample's own rope level: the five ropes of tools/make_sample_scenes.py hang at x = -160 + 80 i,
// their hit models around z = 130; the board tells the class's order.
class RopePuzzleSample : public merrow::test::PuzzleFixture
{
};
} // namespace

TEST_F(RopePuzzleSample, TheSampleRopesPulledInTheBoardsOrderWin)
{
    UseSampleGame();
    EXPECT_EQ(std::wstring(LevelClassForFile(L"Back_5.xml")), L"CLevel_5");
    auto& ropes = Open<CLevel_5>("Level", "Back_5.xml");
    Start();
    for (int r = 0; r < CLevel_5::kRopes; ++r)
        EXPECT_NE(ropes.RopeModel(r), nullptr) << r;
    ropes.RunActionE(L"a_start_mgverevka_b5", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_EQ((std::vector<int>(CLevel_5::kOrder.begin(), CLevel_5::kOrder.end())),
              (std::vector<int>{2, 0, 4, 1, 3}));
    for (int r : CLevel_5::kOrder)
    {
        ClickAt(-160.0f + 80.0f * static_cast<float>(r), 130.0f);
        Wait(kPullTime);
    }
    EXPECT_EQ(ropes.Ran(L"a_win_mgverevka_b5"), 1) << log.Text();
    EXPECT_EQ(ropes.RopeModel(0)->GetPosition3D().z, 130.0f - CLevel_5::kDrop);
}
