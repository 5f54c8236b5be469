// The note sliders: the snap rule, a drag held at the string's ends whether or not the desktop
// carries the pointer warps out, the win by drags and the lever, a wrong layout's playback with its
// colours and locks, the skip during a playback, queries, and a return mid-drag.
#include "src/puzzles/Level_2_MG.h"

#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
using merrow::test::SPiece;

using merrow::test::Name;

float LevelZ(int level)
{
    return CLevel_2_MG::kLevelZ[static_cast<std::size_t>(level - 1)];
}

float CoinX(int note)
{
    return -250.0f + 100.0f * static_cast<float>(note);
}

class NoteSliders : public merrow::test::PuzzleFixture
{
protected:
    NoteSliders()
    {
        std::vector<SPiece> pieces = {{"S_Mebel1", "", -500, 300}};
        for (int n = 1; n <= 6; ++n)
        {
            const float x = CoinX(n - 1);
            pieces.push_back({Name("S_Moneta1_%.2d", n), Name("T_Nota_%.2d", n), x, 0.0f});
            pieces.push_back({Name("S_Glow_%.2d", n), "", x, 0.0f});
            pieces.push_back({Name("A_EffectNoti%.2d", n), "", x, 0.0f});
        }
        WriteScene("Level", "Back_2_MG", pieces);
        game = &Open<CLevel_2_MG>("Level", "Back_2_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void PullLever()
    {
        Run(L"del_mouse_B2Dergalka");
        Run(L"a_richag_cpp");
    }
    // Presses on the coin, moves the pointer by the heights of the steps and lets go; the glide to
    // the snapped level is waited for.
    void Drag(int note, float toZ)
    {
        const float x = CoinX(note) + 2.0f, z = game->NoteZ(note) + 2.0f;
        MoveTo(x, z);
        Button(true);
        Frame();
        MoveTo(x, toZ + 2.0f);
        Frame();
        Button(false);
        Frame();
        Wait(0.5f);
    }
    void DragToGoals()
    {
        for (int i = 0; i < CLevel_2_MG::kNotes; ++i)
            Drag(i, LevelZ(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)]));
    }

    merrow::test::TObserved<CLevel_2_MG>* game = nullptr;
};
} // namespace

TEST(NoteSliderSnap, TheFirstLevelFromTheTopWhoseBandHoldsTheHeight)
{
    const struct
    {
        float z;
        int level;
    } cases[] = {
        {25.0f - 28.0f, 1},    {-25.0f + 29.0f, 1}, {-25.0f + 21.0f, 1},  {-25.0f + 20.0f, 2},
        {-25.0f - 28.0f, 2},   {25.0f + 200.0f, 1}, {-175.0f + 30.0f, 4}, {-175.0f - 30.0f, 5},
        {-175.0f - 500.0f, 5}, {-100.0f, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLevel_2_MG::SnapLevel(c.z), c.level) << c.z;
}

// The hand moves the same way in both runs; with warps carried out the desktop's pointer jumps back
// onto the string, with warps refused it stays where the hand put it. The coin does the same.
TEST_F(NoteSliders, ADragStopsAtTheEndsWhetherOrNotTheDesktopWarps)
{
    const std::vector<float> hand = {60, 300, -40, -500, 20};
    const std::vector<float> coin = {-115, 25, -15, -175, -155};
    for (bool refused : {false, true})
    {
        const char* what = refused ? "warps refused" : "warps carried out";
        LeaveAndReturn();
        core.GetInput()->SetWarpsRefused(refused);
        float x = CoinX(0) + 2.0f, z = game->NoteZ(0) + 2.0f;
        ASSERT_EQ(game->NoteZ(0), LevelZ(5));
        MoveTo(x, z);
        Button(true);
        Frame();
        ASSERT_EQ(game->Dragged(), 0) << what;
        for (std::size_t i = 0; i < hand.size(); ++i)
        {
            x += 3.0f; // the hand also drifts off the string
            z += hand[i];
            MoveTo(x, z);
            Frame();
            EXPECT_NEAR(game->NoteZ(0), coin[i], 1e-3f) << what << " step " << i;
            EXPECT_EQ(Look(), L"cur_click");
            if (!refused)
            {
                // The desktop's pointer is where the warp put it: back on the coin's string.
                const qelmath::Vec3<float> p = cursor.GetPosition3D(1);
                EXPECT_NEAR(p.x, CoinX(0) + 2.0f, 1.0f) << i;
                x = std::round(p.x);
                z = std::round(p.z);
            }
        }
        Button(false);
        Frame();
        Wait(0.5f);
        EXPECT_EQ(game->NoteZ(0), LevelZ(5)) << what;
        EXPECT_TRUE(game->IsAtRest(0));
    }
}

TEST_F(NoteSliders, EveryNoteOnItsGoalAndTheLeverWinOnce)
{
    DragToGoals();
    for (int i = 0; i < CLevel_2_MG::kNotes; ++i)
        EXPECT_EQ(game->NoteZ(i), LevelZ(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)])) << i;
    PullLever();
    Frame();
    EXPECT_EQ(SoundCount(L"02_Mini-igra_proidena"), 1);
    EXPECT_EQ(KeyCount(L"B2_MG"), 0);
    Wait(0.9f);
    EXPECT_EQ(game->Ran(L"a_Back_2_MG_complete"), 0);
    Wait(0.2f);
    EXPECT_EQ(KeyCount(L"B2_MG"), 1);
    EXPECT_EQ(game->Ran(L"a_Back_2_MG_complete"), 1);
    EXPECT_EQ(SoundCount(L"02_Mini-igra_proidena"), 2);
    EXPECT_EQ(game->Ran(L"a_start_molotochegi_from_cpp"), 0);
    EXPECT_FALSE(game->IsActive());
    // Later input and pulls change nothing.
    Drag(2, LevelZ(5));
    PullLever();
    Wait(2.0f);
    EXPECT_EQ(game->NoteZ(2), LevelZ(CLevel_2_MG::kGoalLevels[2]));
    EXPECT_EQ(game->Ran(L"a_Back_2_MG_complete"), 1);
    EXPECT_EQ(KeyCount(L"B2_MG"), 1);
}

TEST_F(NoteSliders, AWrongLayoutPlaysTheStringsColoursTheNotesAndLocksTheRightOnes)
{
    // Note 2 put on its goal; note 6 stands one level below its goal, the others two or more off.
    Drag(1, LevelZ(CLevel_2_MG::kGoalLevels[1]));
    PullLever();
    Frame();
    EXPECT_EQ(game->Ran(L"a_start_molotochegi_from_cpp"), 1);
    Wait(2.6f);
    const int levels[] = {5, CLevel_2_MG::kGoalLevels[1], 1, 4, 5, 1};
    for (int n = 1; n <= 6; ++n)
    {
        char sound[64];
        std::snprintf(sound, sizeof sound, "02_Igraet_struna%d_%d", n, levels[n - 1]);
        EXPECT_EQ(SoundCount(std::wstring(sound, sound + std::strlen(sound))), 1) << sound;
    }
    Wait(3.45f - 2.6f - 1.0f / 60.0f);
    EXPECT_EQ(game->Ran(L"a_nota_02_green"), 0);
    Wait(0.1f);
    EXPECT_EQ(game->Ran(L"a_nota_02_green"), 1);
    EXPECT_EQ(game->Ran(L"a_nota_06_orange"), 1);
    for (int n : {1, 3, 4, 5})
        EXPECT_EQ(game->Ran(std::wstring(L"a_nota_0") + static_cast<wchar_t>(L'0' + n) + L"_red"), 1) << n;
    EXPECT_EQ(game->Ran(L"a_open_richag_from_cpp"), 0);
    Wait(1.0f);
    EXPECT_EQ(game->Ran(L"a_nota_06_orange"), 3);
    EXPECT_EQ(game->Ran(L"a_nota_01_red"), 3);
    EXPECT_EQ(game->Ran(L"a_open_richag_from_cpp"), 1);
    EXPECT_FALSE(game->IsLeverPulled());
    EXPECT_EQ(game->Ran(L"a_Back_2_MG_complete"), 0);
    // The right note is locked: a press on it only sounds; the others still drag.
    Drag(1, LevelZ(5));
    EXPECT_EQ(SoundCount(L"02_Pytaemsya_vzyat"), 1);
    EXPECT_EQ(game->NoteZ(1), LevelZ(CLevel_2_MG::kGoalLevels[1]));
    Drag(0, LevelZ(1));
    EXPECT_EQ(game->NoteZ(0), LevelZ(1));
}

TEST_F(NoteSliders, ASkipDuringThePlaybackWaitsForItsEnd)
{
    PullLever();
    Wait(1.0f);
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B2_MG"), 1);
    Wait(3.4f);
    EXPECT_EQ(game->NoteZ(0), LevelZ(5)) << "nothing moves during the playback";
    Wait(0.2f);
    EXPECT_EQ(game->Ran(L"a_open_richag_from_cpp"), 1);
    EXPECT_EQ(game->Ran(L"a_richag_for_skip"), 0);
    Wait(1.1f);
    EXPECT_EQ(game->Ran(L"a_richag_for_skip"), 1);
    for (int i = 0; i < CLevel_2_MG::kNotes; ++i)
        EXPECT_EQ(game->NoteZ(i), LevelZ(CLevel_2_MG::kGoalLevels[static_cast<std::size_t>(i)])) << i;
    // The scripts pull the lever for the skip: the win follows, the key stays single.
    Run(L"a_skip");
    PullLever();
    Wait(1.1f);
    EXPECT_EQ(game->Ran(L"a_Back_2_MG_complete"), 1);
    EXPECT_EQ(KeyCount(L"B2_MG"), 1);
}

TEST_F(NoteSliders, ASkipLetsGoOfAHeldNote)
{
    MoveTo(CoinX(2) + 2.0f, game->NoteZ(2) + 2.0f);
    Button(true);
    Frame();
    ASSERT_EQ(game->Dragged(), 2);
    Run(L"a_skip");
    EXPECT_EQ(game->Dragged(), -1);
    // One release sound per gliding note and one more.
    EXPECT_EQ(SoundCount(L"02_Otpuskaem_notu"), CLevel_2_MG::kNotes + 1);
    MoveTo(CoinX(2) + 2.0f, 200.0f);
    Wait(1.2f);
    Button(false);
    Frame();
    EXPECT_EQ(game->NoteZ(2), LevelZ(CLevel_2_MG::kGoalLevels[2]));
    EXPECT_EQ(game->Ran(L"a_richag_for_skip"), 1);
}

TEST_F(NoteSliders, QueriesChangeNothingAndAReturnStartsOver)
{
    Drag(1, LevelZ(CLevel_2_MG::kGoalLevels[1]));
    PullLever();
    Wait(4.6f);
    ASSERT_FALSE(game->IsAtRest(1));
    for (const wchar_t* name : {L"a_back_start", L"del_mouse_B2Dergalka", L"a_richag_cpp", L"a_skip"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_FALSE(game->IsLeverPulled());
    EXPECT_EQ(KeyCount(L"B2_MG"), 0);
    // Mid-drag away and back: the start levels, nothing locked, nothing held.
    MoveTo(CoinX(3) + 2.0f, game->NoteZ(3) + 2.0f);
    Button(true);
    Frame();
    LeaveAndReturn();
    Button(false);
    Frame();
    EXPECT_EQ(game->Dragged(), -1);
    for (int i = 0; i < CLevel_2_MG::kNotes; ++i)
    {
        EXPECT_EQ(game->NoteZ(i), LevelZ(CLevel_2_MG::kStartLevels[static_cast<std::size_t>(i)])) << i;
        EXPECT_TRUE(game->IsAtRest(i)) << i;
    }
    EXPECT_TRUE(game->IsActive());
}

TEST_F(NoteSliders, TheSampleSceneIsWonByDrags)
{
    UseSampleGame();
    auto& sample = Open<CLevel_2_MG>("Level", "Back_2_MG.xml");
    Start();
    for (int n = 1; n <= 6; ++n)
    {
        const std::string coin = Name("S_Moneta1_%.2d", n);
        ASSERT_NE(sample.GetStaticObject(std::wstring(coin.begin(), coin.end()).c_str()), nullptr) << coin;
    }
    game = &sample;
    // The sample's strings stand where the written scene's do.
    DragToGoals();
    PullLever();
    Wait(1.1f);
    EXPECT_EQ(sample.Ran(L"a_Back_2_MG_complete"), 1) << log.Text();
}
