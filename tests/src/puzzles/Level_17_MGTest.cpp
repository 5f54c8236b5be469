// The segment path: won by a closed line over every segment, the refusals and the reset, arming, the
// skip's scripted drawing, the fade waves after the win, the drawing by the anchors' hooks, queries, a
// return, a scene with every piece missing, and the sample's own scene.
#include "src/puzzles/Level_17_MG.h"

#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <algorithm>
#include <cstdio>

namespace
{
using merrow::test::SPiece;
using Path = CLevel_17_MG;

std::string Name(const char* format, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string SegmentModel(int n)
{
    return Name("S_Segment_%dT%d", Path::kSegmentEnds[n][0], Path::kSegmentEnds[n][1]);
}

class SegmentPath : public merrow::test::PuzzleFixture
{
protected:
    SegmentPath()
    {
        std::vector<SPiece> pieces = {{"S_Reset", "", 400, -200},
                                      {"S_ResetSel", "TM_B17MGResetSel", 400, -200}};
        for (int k = 0; k < Path::kButtons; ++k)
            pieces.push_back({Name("S_SelKnopka_%.2d", k + 1), Name("T_Knopka_%.2d", k + 1),
                              -150.0f + 100.0f * static_cast<float>(k % 4),
                              150.0f - 100.0f * static_cast<float>(k / 4)});
        for (int n = 0; n < Path::kSegments; ++n)
            pieces.push_back({SegmentModel(n), "", -470.0f + 30.0f * static_cast<float>(n), -330.0f});
        WriteScene("Level", "Back_17_MG", pieces);
        path = &Open<Path>("Level", "Back_17_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { path->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void StartGame()
    {
        Run(L"Back_17_MG_a_start_minigame");
        Frame(); // arms: the button is up
    }
    void PressButton(int k) { ClickOn(Name("T_Knopka_%.2d", k)); }
    int DrawnCount() const
    {
        int n = 0;
        for (int s = 0; s < Path::kSegments; ++s)
            n += path->IsDrawn(s) ? 1 : 0;
        return n;
    }
    merrow::test::TObserved<Path>* path = nullptr;
};

// Another closed line over every segment than the skip's (the same one backwards).
std::vector<int> Circuit()
{
    std::vector<int> line(std::begin(Path::kAutoSolve), std::end(Path::kAutoSolve));
    std::reverse(line.begin(), line.end());
    return line;
}
} // namespace

TEST_F(SegmentPath, AClosedLineOverEverySegmentWinsOnceAndTheLineGoesOutInWaves)
{
    // Nothing is drawn before the game is on.
    PressButton(1);
    EXPECT_EQ(path->Selected(), -1);
    StartGame();
    for (int k : Circuit())
        PressButton(k);
    EXPECT_EQ(SoundCount(L"17_Klikaem_po_pervoi_fishke"), 1);
    EXPECT_EQ(SoundCount(L"17_Proidena_novaya_poloska"), 32);
    EXPECT_EQ(SoundCount(L"17_Tuda_nelzya_proiti"), 0);
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_final_effect"), 1);
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
    EXPECT_EQ(path->IsGameOn(), 0);
    EXPECT_EQ(path->Selected(), -1);
    EXPECT_EQ(path->IsFinalFadeRunning(), 1);

    // The five waves: (seconds after the win, segments still lit until then).
    const struct
    {
        float at;
        std::vector<int> out;
    } waves[] = {{2.2f, {14, 15, 16, 18}},
                 {2.6f, {6, 9, 12, 13, 17, 19, 22, 24}},
                 {2.8f, {2, 3, 10, 11, 20, 21, 26, 27}},
                 {3.0f, {0, 1, 7, 8, 23, 25, 30, 31}},
                 {3.2f, {4, 5, 28, 29}}};
    // The fade's clock started in the frame of the win.
    float elapsed = 0.0f;
    const auto until = [&](float seconds)
    {
        constexpr float dt = 1.0f / 60.0f;
        for (; elapsed + dt <= seconds; elapsed += dt)
            Frame(dt);
    };
    std::vector<int> goneOut;
    for (const auto& wave : waves)
    {
        SCOPED_TRACE(wave.at);
        until(wave.at - 0.05f);
        for (int s = 0; s < Path::kSegments; ++s)
        {
            const bool out = std::find(goneOut.begin(), goneOut.end(), s) != goneOut.end();
            EXPECT_EQ(path->SegmentTarget(s), out ? 0.0f : Path::kLit) << s;
        }
        goneOut.insert(goneOut.end(), wave.out.begin(), wave.out.end());
    }
    until(3.5f);
    EXPECT_EQ(path->IsFinalFadeRunning(), 0);
    for (int s = 0; s < Path::kSegments; ++s)
        EXPECT_EQ(path->SegmentAlpha(s), 0.0f) << s;
    // Later input changes nothing.
    PressButton(1);
    PressButton(16);
    EXPECT_EQ(path->Selected(), -1);
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_final_effect"), 1);
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
}

TEST_F(SegmentPath, RefusedClicksChangeNothingAndTheResetBringsTheFirstClickBack)
{
    StartGame();
    PressButton(10);
    EXPECT_EQ(path->Selected(), 10);
    // The free segments at the selected button are shown as available.
    for (int s : {0, 1, 4, 5})
        EXPECT_EQ(path->SegmentTarget(s), Path::kAvailable) << s;
    PressButton(2);
    EXPECT_TRUE(path->IsDrawn(0));
    EXPECT_EQ(path->SegmentTarget(0), Path::kLit);
    for (int s : {3, 7, 10})
        EXPECT_EQ(path->SegmentTarget(s), Path::kAvailable) << s;
    for (int s : {1, 4, 5})
        EXPECT_EQ(path->SegmentTarget(s), 0.0f) << s;

    // (button clicked, why it is refused)
    const struct
    {
        int button;
        const char* why;
    } refusals[] = {
        {2, "the selected button itself"}, {16, "not joined to it"}, {10, "the segment is drawn"}};
    for (const auto& r : refusals)
    {
        SCOPED_TRACE(r.why);
        const int before = SoundCount(L"17_Tuda_nelzya_proiti");
        PressButton(r.button);
        EXPECT_EQ(SoundCount(L"17_Tuda_nelzya_proiti"), before + 1);
        EXPECT_EQ(path->Selected(), 2);
        EXPECT_EQ(DrawnCount(), 1);
    }
    EXPECT_EQ(SoundCount(L"17_Proidena_novaya_poloska"), 1);

    ClickOn("TM_B17MGResetSel");
    EXPECT_EQ(SoundCount(L"17_Klikaem_po_knopke_sbrosa"), 1);
    EXPECT_EQ(path->Selected(), -1);
    EXPECT_EQ(DrawnCount(), 0);
    EXPECT_EQ(path->SegmentAlpha(0), 0.0f);
    PressButton(2);
    EXPECT_EQ(SoundCount(L"17_Klikaem_po_pervoi_fishke"), 2);
    EXPECT_EQ(path->Selected(), 2);
    // Back over the wiped segment is allowed again.
    PressButton(10);
    EXPECT_TRUE(path->IsDrawn(0));
}

TEST_F(SegmentPath, AButtonHeldWhenTheGameStartsPressesNothingAndHoverLightsAButton)
{
    const auto [x, z] = PointOn("T_Knopka_05");
    MoveTo(x, z);
    Button(true);
    Frame();
    Run(L"Back_17_MG_a_start_minigame");
    Wait(0.1f);
    Button(false);
    Frame();
    EXPECT_EQ(path->Selected(), -1);
    EXPECT_EQ(SoundCount(L"17_Klikaem_po_pervoi_fishke"), 0);
    // Over a button: the click look and the button fades in; away, it fades out again.
    Wait(0.3f);
    EXPECT_EQ(Look(), L"cur_click");
    EXPECT_EQ(path->ButtonAlpha(5), 1.0f);
    MoveTo(-480, 300);
    Wait(0.1f);
    EXPECT_LT(path->ButtonAlpha(5), 1.0f);
    PressButton(5);
    EXPECT_EQ(path->Selected(), 5);
    // The selected button does not fade away from the pointer.
    const float alpha = path->ButtonAlpha(5);
    EXPECT_GT(alpha, 0.0f);
    MoveTo(-480, 300);
    Wait(0.5f);
    EXPECT_EQ(path->ButtonAlpha(5), alpha);
}

TEST_F(SegmentPath, TheSkipLetsTheScriptsDrawTheWholeLineSilentlyAndThe34thStepWins)
{
    StartGame();
    PressButton(10);
    PressButton(2);
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
    EXPECT_EQ(path->IsAutoMode(), 1);
    EXPECT_EQ(DrawnCount(), 0);
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_timer"), 1);
    // A second skip while the scripts draw starts no second drawing.
    Run(L"a_skip");
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_timer"), 1);
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
    const int drawSounds = SoundCount(L"17_Proidena_novaya_poloska");
    for (int step = 0; step < Path::kAutoSolveSteps; ++step)
    {
        Run(L"Back_17_MG_put_win");
        // The player's input is blocked meanwhile.
        PressButton(16);
    }
    EXPECT_EQ(DrawnCount(), Path::kSegments);
    EXPECT_EQ(SoundCount(L"17_Proidena_novaya_poloska"), drawSounds);
    EXPECT_EQ(SoundCount(L"17_Tuda_nelzya_proiti"), 0);
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_final_effect"), 0);
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_timer"), 34);
    Run(L"Back_17_MG_put_win");
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_final_effect"), 1);
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_timer"), 34);
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
    Run(L"a_skip");
    EXPECT_EQ(path->Ran(L"Back_17_MG_a_start_timer"), 34);
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
}

TEST_F(SegmentPath, TheAnchorsHooksDrawTheLitLooksOnly)
{
    const auto drawn = [this] { return Drawn(Draw()); };
    // At the start only the reset's own look: every highlight and segment is dark, and their own
    // entries are hidden.
    EXPECT_EQ(drawn(), std::vector<std::string>{"S_Reset"});
    StartGame();
    PressButton(3);
    PressButton(13);
    MoveTo(-480, 300);
    Wait(0.5f);
    const std::vector<std::string> now = drawn();
    for (const std::string& lit : {SegmentModel(2), std::string("S_SelKnopka_13"), std::string("S_Reset")})
        EXPECT_NE(std::find(now.begin(), now.end(), lit), now.end()) << lit;
    // The available ones at 13 (a fifth lit) are drawn too; the highlight of 3 has faded.
    EXPECT_NE(std::find(now.begin(), now.end(), SegmentModel(3)), now.end());
    EXPECT_EQ(std::find(now.begin(), now.end(), std::string("S_SelKnopka_03")), now.end());
    EXPECT_EQ(path->SegmentAlpha(3), Path::kAvailable);
}

TEST_F(SegmentPath, QueriesChangeNothingAndAReturnStartsWithNothingDrawn)
{
    for (const wchar_t* name :
         {L"a_back_start", L"a_skip", L"Back_17_MG_put_win", L"Back_17_MG_a_start_minigame"})
        EXPECT_EQ(path->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(path->IsGameOn(), 0);
    EXPECT_EQ(path->IsAutoMode(), 0);
    EXPECT_EQ(KeyCount(L"B17_MG"), 0);
    StartGame();
    PressButton(4);
    PressButton(9);
    EXPECT_EQ(DrawnCount(), 1);
    LeaveAndReturn();
    EXPECT_EQ(DrawnCount(), 0);
    EXPECT_EQ(path->Selected(), -1);
    EXPECT_EQ(path->SegmentAlpha(25), 0.0f);
    EXPECT_EQ(path->IsGameOn(), 0);
    // The story flag turns the game on at the start; the first click sounds again.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B18MG_in_work", 1);
    LeaveAndReturn();
    EXPECT_EQ(path->IsGameOn(), 1);
    Frame();
    PressButton(4);
    EXPECT_EQ(SoundCount(L"17_Klikaem_po_pervoi_fishke"), 2);
}

namespace
{
using SegmentPathScenes = merrow::test::PuzzleFixture;
} // namespace

TEST_F(SegmentPathScenes, AllPiecesMissingRunsAndNothingIsWonByInput)
{
    WriteScene("Level", "Back_17_MG", {{"S_Back", "T_Back", -480, -360}});
    auto& path = Open<Path>("Level", "Back_17_MG.xml");
    Start();
    path.RunActionE(L"Back_17_MG_a_start_minigame", ACTION_RUN_NORMAL, nullptr, -1);
    for (int i = 0; i < 100; ++i)
    {
        ClickAt(-470.0f + static_cast<float>(i % 10), -350.0f);
        Frame(0.03f);
    }
    EXPECT_EQ(path.Ran(L"Back_17_MG_a_start_final_effect"), 0);
    path.RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
    for (int step = 0; step <= Path::kAutoSolveSteps; ++step)
        path.RunActionE(L"Back_17_MG_put_win", ACTION_RUN_NORMAL, nullptr, -1);
    Wait(4.0f);
    Draw();
    LeaveAndReturn();
    Wait(0.5f);
    Draw();
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
}

TEST_F(SegmentPathScenes, TheSampleLineIsDrawn)
{
    UseSampleGame();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_17_MG.xml"));
    ASSERT_NE(dynamic_cast<Path*>(made.get()), nullptr);
    auto& path = Open<Path>("Level", "Back_17_MG.xml");
    Start();
    path.RunActionE(L"Back_17_MG_a_start_minigame", ACTION_RUN_NORMAL, nullptr, -1);
    Frame();
    for (int k : Circuit())
    {
        const std::string hit = Name("T_Knopka_%.2d", k);
        const auto* trigger = path.GetTriangleObject(std::wstring(hit.begin(), hit.end()).c_str());
        ASSERT_NE(trigger, nullptr) << hit;
        const auto at = trigger->GetPosition3D();
        ClickAt(at.x, at.z);
    }
    EXPECT_EQ(SoundCount(L"17_Proidena_novaya_poloska"), 32) << log.Text();
    EXPECT_EQ(path.Ran(L"Back_17_MG_a_start_final_effect"), 1);
    EXPECT_EQ(KeyCount(L"B17_MG"), 1);
}
