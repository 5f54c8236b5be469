// The stacked sliders: drags from the scrambled start win once, during the last drag; a drag past a
// stop moves nothing, rings each bell hit and pulls the pointer back, whether or not the desktop
// carries out the warps; the rubies and their sound; the skip's glide; the start in the story;
// queries; a return; the sample's own scene.
#include "src/puzzles/Level_26_MG.h"

#include "engine/objects/TriangleObject3D.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <cstdio>

namespace
{
using merrow::test::SPiece;

// The marks of records 0..4 in the written scene: the scramble is undone by dragging record 4, 3, 2,
// 1, then 0, each straight to its mark.
constexpr float kMarks[CLevel_26_MG::kPlanes] = {140, 50, 120, 100, 180};

float PlaneX(int record)
{
    return -200.0f + 100.0f * static_cast<float>(record);
}
// Where the written scene puts the glows, by the number of the plane or bell.
float RubyX(int number)
{
    for (int k = 0; k < CLevel_26_MG::kPlanes; ++k)
        if (CLevel_26_MG::kPlaneTable[static_cast<std::size_t>(k)].number == number)
            return PlaneX(k) + 30.0f;
    return 0.0f;
}
float BellGlowX(int number, bool upper)
{
    return RubyX(number) + (upper ? 10.0f : 20.0f);
}

std::string Num(const char* format, int n)
{
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

class StackedSliders : public merrow::test::PuzzleFixture
{
protected:
    StackedSliders()
    {
        std::vector<SPiece> pieces;
        for (int n = 1; n <= 5; ++n)
        {
            const float x = RubyX(n) - 30.0f;
            pieces.push_back({Num("S_BybenchikVerh_%.2d", n), "", x, 288});
            pieces.push_back({Num("S_PodsvetkaBybenhikV_%.2d", n), "", BellGlowX(n, true), 288});
            pieces.push_back({Num("S_BybenchikNiz_%.2d", n), "", x, -149});
            pieces.push_back({Num("S_PodsvetkaBybenhikNiz_%.2d", n), "", BellGlowX(n, false), -149});
        }
        for (int k = 0; k < CLevel_26_MG::kPlanes; ++k)
        {
            const int n = CLevel_26_MG::kPlaneTable[static_cast<std::size_t>(k)].number;
            pieces.push_back({Num("S_Samolet_%.2d", n), Num("TM_Samolet_%.2d", n), PlaneX(k), kMarks[k]});
            pieces.push_back({Num("S_PodsvetkaRubin_%.2d", n), "", RubyX(n), kMarks[k]});
        }
        WriteScene("Level", "Back_26_MG", pieces);
        game = &Open<CLevel_26_MG>("Level", "Back_26_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }

    // Takes the plane and moves the hand by each step (a frame each); the hand follows the pointer
    // where the desktop carries the warps out. The button stays down unless release.
    void Drag(int record, const std::vector<float>& steps, bool release = true)
    {
        float x = PlaneX(record) + 2.0f, z = game->PlaneZ(record) + 2.0f;
        MoveTo(x, z);
        Button(true);
        Frame();
        ASSERT_EQ(game->Grabbed(), record);
        for (float dz : steps)
        {
            z += dz;
            MoveTo(x, z);
            Frame();
            z = std::round(cursor.GetPosition3D(1).z);
        }
        if (release)
        {
            Button(false);
            Frame();
        }
    }
    void DragTo(int record, float z, bool release = true)
    {
        Drag(record, {z - game->PlaneZ(record)}, release);
    }
    std::vector<float> Heights() const
    {
        std::vector<float> z;
        for (int k = 0; k < CLevel_26_MG::kPlanes; ++k)
            z.push_back(game->PlaneZ(k));
        return z;
    }
    // How often the object pass drew something at x.
    int DrawsAt(float x)
    {
        int n = 0;
        for (const qelcore::SDrawRecord& d : Draw())
            n += std::abs(d.world.m[3][0] - x) < 0.5f;
        return n;
    }

    merrow::test::TObserved<CLevel_26_MG>* game = nullptr;
};
} // namespace

TEST_F(StackedSliders, DragsFromTheScrambleWinOnceDuringTheLastDrag)
{
    EXPECT_EQ(game->Mode(), CLevel_26_MG::kInactive);
    EXPECT_EQ(Heights(), (std::vector<float>{80, 10, 120, 20, 200}));
    Run(L"a_b26_start_mg");
    // Record 4 drags all five, record 0 only itself.
    DragTo(4, kMarks[4]);
    EXPECT_EQ(Heights(), (std::vector<float>{60, -10, 100, 0, 180}));
    DragTo(3, kMarks[3]);
    DragTo(2, kMarks[2]);
    DragTo(1, kMarks[1]);
    EXPECT_EQ(Heights(), (std::vector<float>{120, 50, 120, 100, 180}));
    EXPECT_EQ(game->Ran(L"a_Back_26_MG_complete"), 0);
    DragTo(0, kMarks[0], false);
    EXPECT_EQ(game->Ran(L"a_Back_26_MG_complete"), 1) << "won while the button is still down";
    EXPECT_EQ(game->Mode(), CLevel_26_MG::kInactive);
    Button(false);
    Frame();
    EXPECT_EQ(SoundCount(L"26_Beremsya_za_samoletik"), 5);
    EXPECT_EQ(SoundCount(L"26_Otpuskaem_samoletik"), 4);
    // Later drags and skips change nothing.
    MoveTo(PlaneX(4) + 2.0f, kMarks[4] + 2.0f);
    Button(true);
    Frame();
    MoveTo(PlaneX(4) + 2.0f, kMarks[4] - 20.0f);
    Frame();
    Button(false);
    Frame();
    Run(L"a_skip");
    Wait(1.2f);
    EXPECT_EQ(Heights(), (std::vector<float>(std::begin(kMarks), std::end(kMarks))));
    EXPECT_EQ(game->Ran(L"a_Back_26_MG_complete"), 1);
}

TEST_F(StackedSliders, ADragPastAStopMovesNothingAndRingsEachBellHit)
{
    Run(L"a_b26_start_mg");
    const struct
    {
        int record;
        float dz;
        std::vector<int> upperBells, lowerBells;
    } cases[] = {
        {4, 20, {3}, {}},      // record 4 at 220, above its 210
        {4, -100, {}, {5, 1}}, // records 1 and 3 below theirs
        {0, 160, {4}, {}},
        {2, 110, {2}, {}}, // record 2 at 230, records 0 and 1 still inside
    };
    for (const auto& c : cases)
    {
        LeaveAndReturn();
        Run(L"a_b26_start_mg");
        sounds.clear();
        const std::vector<float> before = Heights();
        Drag(c.record, {c.dz}, false);
        EXPECT_EQ(Heights(), before) << c.record << " " << c.dz;
        EXPECT_EQ(SoundCount(L"26_Camoletiki_uperlis"),
                  static_cast<int>(c.upperBells.size() + c.lowerBells.size()));
        for (int n = 1; n <= 5; ++n)
        {
            const bool up = std::count(c.upperBells.begin(), c.upperBells.end(), n) > 0;
            const bool down = std::count(c.lowerBells.begin(), c.lowerBells.end(), n) > 0;
            EXPECT_EQ(game->BellRing(true, n) > 0.0f, up) << n;
            EXPECT_EQ(game->BellRing(false, n) > 0.0f, down) << n;
        }
        // The pointer is pulled back onto the grab point.
        EXPECT_NEAR(cursor.GetPosition3D(1).z, before[static_cast<std::size_t>(c.record)] + 2.0f, 0.5f);
        // A bell flashes once, for a second; its glow is drawn by the hook only while it rings.
        const int bell = c.upperBells.empty() ? c.lowerBells[0] : c.upperBells[0];
        const bool upper = !c.upperBells.empty();
        EXPECT_EQ(DrawsAt(BellGlowX(bell, upper)), 1);
        Button(false);
        Wait(1.05f);
        EXPECT_EQ(game->BellRing(upper, bell), 0.0f);
        EXPECT_EQ(DrawsAt(BellGlowX(bell, upper)), 0);
    }
}

// The hand moves the same way in both runs; with warps carried out the desktop's pointer jumps back
// onto the line and to the stop, with warps refused it stays where the hand put it. The planes do
// the same.
TEST_F(StackedSliders, ADragIsTheSameWhetherOrNotTheDesktopWarps)
{
    const std::vector<float> hand = {100, 100, 40, -300, -200};
    const std::vector<float> plane = {180, 180, 220, 220, 20};
    for (bool refused : {false, true})
    {
        const char* what = refused ? "warps refused" : "warps carried out";
        LeaveAndReturn();
        Run(L"a_b26_start_mg");
        core.GetInput()->SetWarpsRefused(refused);
        float x = PlaneX(0) + 2.0f, z = game->PlaneZ(0) + 2.0f;
        MoveTo(x, z);
        Button(true);
        Frame();
        ASSERT_EQ(game->Grabbed(), 0) << what;
        for (std::size_t i = 0; i < hand.size(); ++i)
        {
            x += 3.0f; // the hand drifts off the line too
            z += hand[i];
            MoveTo(x, z);
            Frame();
            EXPECT_EQ(game->PlaneZ(0), plane[i]) << what << " step " << i;
            EXPECT_NEAR(cursor.GetPosition3D(1).x, PlaneX(0) + 2.0f, 0.5f) << what << " step " << i;
            if (!refused)
            {
                x = std::round(cursor.GetPosition3D(1).x);
                z = std::round(cursor.GetPosition3D(1).z);
            }
        }
        EXPECT_GT(game->BellRing(true, 4), 0.0f) << what;
        EXPECT_GT(game->BellRing(false, 4), 0.0f) << what;
        EXPECT_EQ(game->PlaneZ(1), 10.0f) << what << ": record 0 drags only itself";
        Button(false);
        Frame();
    }
}

TEST_F(StackedSliders, ARubyLightsOnItsMarkWithOneSoundAndFadesWhenItLeaves)
{
    // Record 2 starts on its mark: its ruby lights without a sound while the puzzle sleeps.
    Wait(0.4f);
    EXPECT_EQ(game->RubyAlpha(2), 1.0f);
    EXPECT_EQ(game->RubyAlpha(0), 0.0f);
    EXPECT_EQ(SoundCount(L"26_Zagorelsya_kristall"), 0);
    Run(L"a_b26_start_mg");
    // 5 above the mark is off it, 4 above is on it; the ruby lights within a third of a second.
    DragTo(0, kMarks[0] + 5.0f);
    Wait(0.4f);
    EXPECT_FALSE(game->IsAtMark(0));
    EXPECT_EQ(game->RubyAlpha(0), 0.0f);
    DragTo(0, kMarks[0] + 4.0f);
    EXPECT_TRUE(game->IsAtMark(0));
    Wait(0.34f);
    EXPECT_EQ(game->RubyAlpha(0), 1.0f);
    EXPECT_EQ(SoundCount(L"26_Zagorelsya_kristall"), 1)
        << "once for the arrival, not every frame of the fade";
    Wait(1.0f);
    EXPECT_EQ(SoundCount(L"26_Zagorelsya_kristall"), 1);
    // Off the mark it fades over a second; back on it, the sound again.
    DragTo(0, kMarks[0] - 30.0f);
    Wait(0.5f);
    EXPECT_NEAR(game->RubyAlpha(0), 0.5f, 0.05f);
    Wait(0.55f);
    EXPECT_EQ(game->RubyAlpha(0), 0.0f);
    DragTo(0, kMarks[0]);
    Wait(0.4f);
    EXPECT_EQ(SoundCount(L"26_Zagorelsya_kristall"), 2);
    // The rubies are drawn by the hook alone, each once.
    EXPECT_EQ(DrawsAt(RubyX(4)), 1);
}

TEST_F(StackedSliders, TheSkipGlidesEveryPlaneToItsMarkInASecondThenCompletes)
{
    Run(L"a_b26_start_mg");
    DragTo(4, 190.0f);
    Run(L"a_skip");
    EXPECT_EQ(game->Mode(), CLevel_26_MG::kSkipping);
    Wait(0.5f);
    EXPECT_NEAR(game->PlaneZ(4), 185.0f, 0.5f);
    EXPECT_EQ(game->Ran(L"a_Back_26_MG_complete"), 0);
    // No input while it glides.
    MoveTo(PlaneX(0) + 2.0f, game->PlaneZ(0) + 2.0f);
    Button(true);
    Frame();
    EXPECT_EQ(game->Grabbed(), -1);
    Button(false);
    Wait(0.55f);
    EXPECT_EQ(Heights(), (std::vector<float>(std::begin(kMarks), std::end(kMarks))));
    EXPECT_EQ(game->Ran(L"a_Back_26_MG_complete"), 1);
    EXPECT_EQ(game->Mode(), CLevel_26_MG::kInactive);
    Run(L"a_skip");
    Wait(1.2f);
    EXPECT_EQ(game->Ran(L"a_Back_26_MG_complete"), 1);
}

TEST_F(StackedSliders, QueriesChangeNothingAndAReturnScramblesAgain)
{
    Run(L"a_b26_start_mg");
    DragTo(4, kMarks[4]);
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"a_b26_start_mg"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(game->Mode(), CLevel_26_MG::kPlaying);
    EXPECT_EQ(game->PlaneZ(4), kMarks[4]);
    // The item used here is what makes a start playable.
    const struct
    {
        int state;
        int mode;
    } cases[] = {{0, CLevel_26_MG::kInactive}, {1, CLevel_26_MG::kInactive}, {3, CLevel_26_MG::kPlaying}};
    for (const auto& c : cases)
    {
        mCurrentProfile.LogicInfo.SetSimpleState(L"push", L"B26Samolet", c.state);
        LeaveAndReturn();
        EXPECT_EQ(game->Mode(), c.mode) << c.state;
        EXPECT_EQ(Heights(), (std::vector<float>{80, 10, 120, 20, 200})) << c.state;
        EXPECT_EQ(game->Grabbed(), -1);
    }
}

TEST_F(StackedSliders, TheSampleSceneIsWonByDrags)
{
    UseSampleGame();
    auto& sample = Open<CLevel_26_MG>("Level", "Back_26_MG.xml");
    game = &sample;
    Start();
    Run(L"a_b26_start_mg");
    std::vector<float> marks;
    for (int k = 0; k < CLevel_26_MG::kPlanes; ++k)
        marks.push_back(sample.Mark(k));
    for (int k = CLevel_26_MG::kPlanes - 1; k >= 0; --k)
    {
        const int n = CLevel_26_MG::kPlaneTable[static_cast<std::size_t>(k)].number;
        const auto* hit =
            sample.GetTriangleObject(std::wstring(L"TM_Samolet_0" + std::to_wstring(n)).c_str());
        ASSERT_NE(hit, nullptr);
        const float x = hit->GetPosition3D().x, z = sample.PlaneZ(k);
        MoveTo(x, z);
        Button(true);
        Frame();
        ASSERT_EQ(sample.Grabbed(), k) << log.Text();
        MoveTo(x, z + (marks[static_cast<std::size_t>(k)] - z));
        Frame();
        Button(false);
        Frame();
    }
    EXPECT_EQ(sample.Ran(L"a_Back_26_MG_complete"), 1) << log.Text();
}
