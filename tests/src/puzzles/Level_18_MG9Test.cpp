// The rubies and chips: won by undoing the scramble ruby by ruby, the rays, presses and releases,
// arming, three turns, the skip in mid-turn, the drawing, queries and a return.
#include "src/puzzles/Level_18_MG9.h"

#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <cstdio>

namespace
{
using merrow::test::SPiece;
using Board = CLevel_18_MG9;
constexpr int kChipColours[Board::kChips] = {63, 12, 24, 48, 33, 3, 6};
constexpr int kMasks[3] = {24, 33, 6};

using merrow::test::Name;

class RubiesAndChips : public merrow::test::PuzzleFixture
{
protected:
    RubiesAndChips()
    {
        std::vector<SPiece> pieces = {{"A_PuhLetaet_01", "", -480, -360}};
        for (int k = 0; k < Board::kChips; ++k)
        {
            const float a = 1.0471976f * static_cast<float>(k - 1);
            const float x = k == 0 ? 0.0f : std::round(150.0f * std::cos(a)),
                        z = k == 0 ? 0.0f : std::round(150.0f * std::sin(a));
            slots.emplace_back(x, z);
            pieces.push_back({Name("A_fishka_%.2d", k + 1), "", x, z});
            pieces.push_back({Name("A_zasvetFishka_%.2d", k + 1), "", x, z});
        }
        for (int r = 0; r < Board::kRubies; ++r)
        {
            float x = 0.0f, z = 0.0f;
            for (int s : Board::kTriangles[r])
            {
                x += slots[static_cast<std::size_t>(s)].first / 3.0f;
                z += slots[static_cast<std::size_t>(s)].second / 3.0f;
            }
            pieces.push_back(
                {Name("S_rubin_%.2d", r + 1), Name("TM_MG9rubin%d", r + 1), std::round(x), std::round(z)});
            pieces.push_back({Name("S_rubinNajat_%.2d", r + 1), "", std::round(x), std::round(z)});
            pieces.push_back({Name("A_zasvetRubin_%.2d", r + 1), "", std::round(x), std::round(z)});
        }
        for (int i = 0; i < Board::kRays; ++i)
            pieces.push_back(
                {Name("A_luch_%.2d", i + 1), "", -450.0f + 25.0f * static_cast<float>(i), -300.0f});
        WriteScene("Level", "Back_18_MG9", pieces);
        board = &Open<Board>("Level", "Back_18_MG9.xml");
        Start();
    }
    void Run(const wchar_t* action) { board->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void StartGame()
    {
        Run(L"B18_MH9_start");
        Frame(); // arms: the button is up
    }
    void PressRuby(int r) { ClickOn(Name("TM_MG9rubin%d", r + 1)); }
    std::vector<int> Arrangement() const
    {
        std::vector<int> a;
        for (int s = 0; s < Board::kChips; ++s)
            a.push_back(board->ChipIn(s));
        return a;
    }
    // Every ray is lit exactly when its ruby, its place and the chip in that slot share a colour.
    void ExpectRays() const
    {
        for (int r = 0; r < Board::kRubies; ++r)
            for (int i = 0; i < 3; ++i)
            {
                const int chip = board->ChipIn(Board::kTriangles[r][i]);
                const bool lit = ((r % 2 == 0 ? 21 : 42) & kChipColours[chip] & kMasks[i]) != 0;
                EXPECT_EQ(board->IsRayLit(3 * r + i), lit) << r << " " << i;
            }
    }
    std::vector<std::pair<float, float>> slots;
    merrow::test::TObserved<Board>* board = nullptr;
};

const std::vector<int> kSolved = {0, 1, 2, 3, 4, 5, 6};
} // namespace

TEST_F(RubiesAndChips, TheScrambleUndoneRubyByRubyWinsOnceAndTheRaysFadeIn)
{
    const std::vector<int> start = Arrangement();
    EXPECT_NE(start, kSolved);
    // Nothing turns before the game is on.
    PressRuby(0);
    Wait(0.6f);
    EXPECT_EQ(Arrangement(), start);
    StartGame();
    EXPECT_EQ(SoundCount(L"18_Mini-igra_nachalas"), 1);
    for (int i = 5; i >= 0; --i)
    {
        PressRuby(Board::kScramble[i]);
        Wait(0.5f);
        ExpectRays();
    }
    EXPECT_EQ(Arrangement(), kSolved);
    EXPECT_EQ(board->Ran(L"B18_MG9_winning"), 1);
    EXPECT_EQ(KeyCount(L"B18_MG9"), 1);
    EXPECT_EQ(board->IsGameOn(), 0);
    for (int k = 0; k < Board::kChips; ++k)
    {
        EXPECT_EQ(board->ChipPosition(k).x, slots[static_cast<std::size_t>(k)].first);
        EXPECT_EQ(board->ChipPosition(k).z, slots[static_cast<std::size_t>(k)].second);
    }
    // The rays fade in over a second (alpha = -fade), then flicker.
    const float fade = board->RayFade();
    EXPECT_LT(fade, 0.0f);
    EXPECT_GT(fade, -0.6f);
    Wait(1.0f);
    EXPECT_EQ(board->RayFade(), -1.0f);
    PressRuby(1);
    Wait(0.6f);
    EXPECT_EQ(Arrangement(), kSolved);
    EXPECT_EQ(board->Ran(L"B18_MG9_winning"), 1);
}

TEST_F(RubiesAndChips, ThreeTurnsRestoreATriangleAndItsRaysGoDarkWhileItTurns)
{
    StartGame();
    ExpectRays();
    const std::vector<int> before = Arrangement();
    PressRuby(3);
    Wait(0.25f);
    EXPECT_EQ(board->RotatingRuby(), 3);
    // Every ray ending in a slot of the turning triangle is dark.
    for (int r = 0; r < Board::kRubies; ++r)
        for (int i = 0; i < 3; ++i)
        {
            const int slot = Board::kTriangles[r][i];
            if (slot == 0 || slot == 4 || slot == 5)
            {
                EXPECT_FALSE(board->IsRayLit(3 * r + i)) << r << " " << i;
            }
        }
    // A press meanwhile is not taken.
    PressRuby(1);
    Wait(0.3f);
    EXPECT_EQ(board->RotatingRuby(), -1);
    std::vector<int> once = before;
    // The player's turn: s0 takes the chip of s1, s1 of s2, s2 of s0.
    once[0] = before[4];
    once[4] = before[5];
    once[5] = before[0];
    EXPECT_EQ(Arrangement(), once);
    PressRuby(3);
    Wait(0.55f);
    PressRuby(3);
    Wait(0.55f);
    EXPECT_EQ(Arrangement(), before);
    ExpectRays();
}

TEST_F(RubiesAndChips, AHeldButtonShowsThePressedRubyAndOnlyAReleaseOverItTurns)
{
    // The game starting under a held button does not press anything until the button is up.
    const auto [x, z] = PointOn("TM_MG9rubin2");
    MoveTo(x, z);
    Button(true);
    Frame();
    Run(L"B18_MH9_start");
    Wait(0.1f);
    EXPECT_FALSE(board->IsRubyPressed(1));
    Button(false);
    Frame();
    EXPECT_EQ(board->RotatingRuby(), -1);
    Frame();
    // Held over the ruby: pressed, one sound, no turn.
    Button(true);
    Wait(0.3f);
    EXPECT_TRUE(board->IsRubyPressed(1));
    EXPECT_EQ(SoundCount(L"18_Nazhimaem_na_rubin"), 1);
    EXPECT_EQ(board->RotatingRuby(), -1);
    // Released away from it: nothing.
    MoveTo(-480, 300);
    Frame();
    EXPECT_FALSE(board->IsRubyPressed(1));
    Button(false);
    Frame();
    EXPECT_EQ(board->RotatingRuby(), -1);
    // Released over it: the turn.
    MoveTo(x, z);
    Button(true);
    Frame();
    Button(false);
    Frame();
    EXPECT_EQ(board->RotatingRuby(), 1);
    EXPECT_EQ(SoundCount(L"18_Otpuskaem_kursor"), 1);
}

TEST_F(RubiesAndChips, ASkipDuringATurnWaitsGathersAndWins)
{
    StartGame();
    PressRuby(2);
    Run(L"a_skip");
    Run(L"a_skip");
    EXPECT_EQ(KeyCount(L"B18_MG9"), 1);
    EXPECT_EQ(board->IsSkipping(), 0);
    Wait(0.55f);
    EXPECT_EQ(board->RotatingRuby(), -1);
    EXPECT_EQ(board->IsSkipping(), 1);
    // Gathering in the centre: the rays are dark.
    Wait(0.6f);
    for (int i = 0; i < Board::kRays; ++i)
        EXPECT_FALSE(board->IsRayLit(i));
    EXPECT_EQ(board->ChipPosition(3).x, slots[0].first);
    EXPECT_EQ(board->Ran(L"B18_MG9_winning"), 0);
    Wait(1.2f);
    EXPECT_EQ(board->IsSkipping(), 0);
    EXPECT_EQ(board->Ran(L"B18_MG9_winning"), 1);
    EXPECT_EQ(KeyCount(L"B18_MG9"), 1);
    EXPECT_EQ(Arrangement(), kSolved);
    for (int k = 0; k < Board::kChips; ++k)
        EXPECT_EQ(board->ChipPosition(k).x, slots[static_cast<std::size_t>(k)].first);
    Wait(0.5f);
    EXPECT_EQ(board->Ran(L"B18_MG9_winning"), 1);
}

TEST_F(RubiesAndChips, TheAnchorsHookDrawsTheBoard)
{
    const auto count = [this]
    {
        const std::vector<std::string> drawn = Drawn(Draw());
        return drawn.size();
    };
    // Before the game: the anchor and the seven chips (their own entries are hidden).
    EXPECT_EQ(count(), 1u + 7u);
    StartGame();
    // On: the six rubies too, with the glows and rays of what is lit.
    int lit = 0;
    for (int i = 0; i < Board::kRays; ++i)
        lit += board->IsRayLit(i) ? 1 : 0;
    EXPECT_GT(lit, 0);
    EXPECT_GE(count(), 1u + 7u + 6u + static_cast<std::size_t>(lit));
}

TEST_F(RubiesAndChips, QueriesChangeNothingAndAReturnScramblesAgain)
{
    const std::vector<int> start = Arrangement();
    for (const wchar_t* name : {L"a_back_start", L"a_skip", L"B18_MH9_start"})
        EXPECT_EQ(board->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(board->IsGameOn(), 0);
    EXPECT_EQ(KeyCount(L"B18_MG9"), 0);
    StartGame();
    PressRuby(4);
    Wait(0.6f);
    EXPECT_NE(Arrangement(), start);
    LeaveAndReturn();
    EXPECT_EQ(Arrangement(), start);
    EXPECT_EQ(board->IsGameOn(), 0);
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B18_MG9_rubins_insert", 1);
    LeaveAndReturn();
    EXPECT_EQ(board->IsGameOn(), 1);
    EXPECT_EQ(Arrangement(), start);
}

namespace
{
using RubiesSample = merrow::test::PuzzleFixture;
} // namespace

TEST_F(RubiesSample, TheSampleBoardIsWon)
{
    UseSampleGame();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_18_MG9.xml"));
    ASSERT_NE(dynamic_cast<Board*>(made.get()), nullptr);
    auto& board = Open<Board>("Level", "Back_18_MG9.xml");
    Start();
    board.RunActionE(L"B18_MH9_start", ACTION_RUN_NORMAL, nullptr, -1);
    Frame();
    for (int i = 5; i >= 0; --i)
    {
        const std::string hit = Name("TM_MG9rubin%d", Board::kScramble[i] + 1);
        const auto* trigger = board.GetTriangleObject(std::wstring(hit.begin(), hit.end()).c_str());
        ASSERT_NE(trigger, nullptr) << hit;
        const auto at = trigger->GetPosition3D();
        ClickAt(at.x, at.z);
        Wait(0.55f);
    }
    EXPECT_EQ(board.Ran(L"B18_MG9_winning"), 1) << log.Text();
    EXPECT_EQ(KeyCount(L"B18_MG9"), 1);
}
