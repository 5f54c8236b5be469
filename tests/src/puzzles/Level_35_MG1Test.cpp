// The pattern strips: solved from the class's scramble by a search over the buttons, presses while a
// strip slides, four presses of a button, a negative start moved down, the skip, queries, the hook's
// drawing and a return.
#include "src/puzzles/Level_35_MG1.h"

#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <cmath>

namespace
{
using merrow::test::SPiece;
using Strips = CLevel_35_MG1;
constexpr int kN = Strips::kStrips;
// How long the tests wait for one slide. It has to outlast the slide, since a press made while a
// strip still moves is ignored and would drop a move from a solution.
constexpr float kSlide = 0.7f;

// Each button: its parts' suffix, where it stands, and what it does (up, strips from 0).
struct SButtonCase
{
    // Completes the names S_Knopka, T_Knopka, S_SelKnopka and S_PushKnopka. It must be four
    // characters long, because the sample test widens it by copying from suffix to suffix + 4.
    const char* suffix;
    float x, z;
    int up;
    std::vector<int> strips;
};
// The index here is the button number used by PressButton, Press and level->Button, and the order
// is also the expected drawing order, so rows cannot be rearranged freely.
const std::vector<SButtonCase> kBoard = {
    {"S_01", -200, 230, 1, {0}}, {"B_01", -80, 230, 1, {1, 2}},   {"B_03", 80, 230, 1, {3, 4}},
    {"S_03", 200, 230, 1, {5}},  {"B_02", -160, -110, 0, {0, 1}}, {"S_02", -40, -110, 0, {2}},
    {"S_04", 40, -110, 0, {3}},  {"B_04", 160, -110, 0, {4, 5}},
};

using Steps = std::vector<int>;

// Models one press on a copy of the steps. Down is written as +3 so the value never goes negative:
// button 4 takes strips 0 and 1 from steps 0 and 1 to (0 + 3) % 4 = 3 and (1 + 3) % 4 = 0.
Steps Press(Steps s, int button)
{
    for (int strip : kBoard[static_cast<std::size_t>(button)].strips)
        s[static_cast<std::size_t>(strip)] =
            (s[static_cast<std::size_t>(strip)] + (kBoard[static_cast<std::size_t>(button)].up ? 1 : 3)) % 4;
    return s;
}

// Searches with Press as the only move until all strips stand at step 0. If no way is found, the
// expectation fails and the empty list makes the caller press nothing.
std::vector<int> Solve(const Steps& start)
{
    auto moves = [](const Steps& s)
    {
        std::vector<std::pair<int, Steps>> out;
        for (int b = 0; b < Strips::kButtons; ++b)
            out.emplace_back(b, Press(s, b));
        return out;
    };
    auto path = merrow::test::SolveBreadthFirst(
        start, [](const Steps& s) { return s == Steps(kN, 0); }, moves);
    EXPECT_TRUE(path.has_value());
    return path.value_or(std::vector<int>{});
}

class StripsPlay : public merrow::test::PuzzleFixture
{
protected:
    void Run(const wchar_t* action) { level->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void PressButton(int b)
    {
        const SButtonCase& c = kBoard[static_cast<std::size_t>(b)];
        ClickAt(c.x + 2.0f, c.z + 2.0f);
    }
    Steps StepsNow() const
    {
        Steps s;
        for (int i = 0; i < kN; ++i)
            s.push_back(level->StepOf(i));
        return s;
    }
    // The class's start steps wrapped to 0..3. In C++ -1 % 4 is -1, so 4 is added before the
    // second remainder: -1 becomes 3, while 2 goes through 6 back to 2.
    static Steps StartSteps()
    {
        Steps s;
        for (int v : Strips::kStartSteps)
            s.push_back(((v % 4) + 4) % 4);
        return s;
    }
    // Null until a test or the StripsScene constructor opens a level; Run, PressButton's checks by
    // StepsNow and the like need it set first.
    merrow::test::TObserved<Strips>* level = nullptr;
};

class StripsScene : public StripsPlay
{
protected:
    StripsScene()
    {
        std::vector<SPiece> pieces = {{"S_Kusok_01", "", 0.0f, 330.0f}};
        // Strips stand 80 apart from x = -200, with 60.5 as the z of step 0; the tests measure
        // offsets from that value.
        for (int i = 0; i < kN; ++i)
            pieces.push_back({"S_Uzor_0" + std::to_string(i + 1), "", -200.0f + 80.0f * i, 60.5f});
        for (const SButtonCase& c : kBoard)
        {
            pieces.push_back(
                {std::string("S_Knopka") + c.suffix, std::string("T_Knopka") + c.suffix, c.x, c.z});
            pieces.push_back({std::string("S_SelKnopka") + c.suffix, "", c.x, c.z});
            pieces.push_back({std::string("S_PushKnopka") + c.suffix, "", c.x, c.z});
        }
        WriteScene("Level", "Back_35_MG1", pieces);
        level = &Open<Strips>("Level", "Back_35_MG1.xml");
        Start();
    }
};
} // namespace

TEST_F(StripsScene, TheScrambleIsSolvedByTheButtonsAndCompletesOnce)
{
    EXPECT_EQ(StepsNow(), StartSteps());
    EXPECT_EQ(level->IsActive(), 1);
    // A negative start keeps its look: one period off.
    EXPECT_FLOAT_EQ(std::fmod(level->ZOf(1) - 60.5f + 4.0f * Strips::kPeriod, Strips::kPeriod),
                    std::fmod(-77.0f + Strips::kPeriod, Strips::kPeriod));
    const std::vector<int> presses = Solve(StepsNow());
    for (int b : presses)
    {
        PressButton(b);
        Wait(kSlide);
    }
    EXPECT_EQ(SoundCount(L"35_Otpuskaem_knopku_2"), static_cast<int>(presses.size()));
    EXPECT_EQ(SoundCount(L"35_Nazhimaem_na_knopku_2"), static_cast<int>(presses.size()));
    EXPECT_EQ(StepsNow(), Steps(kN, 0));
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 1);
    EXPECT_EQ(level->IsActive(), 0);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
    // Buttons may bring a strip home a whole number of periods away, so only the remainder counts.
    // fmod keeps the sign of its first argument, hence the four added periods: an offset of minus
    // one period gives three periods, remainder 0.
    for (int i = 0; i < kN; ++i)
        EXPECT_EQ(std::fmod(level->ZOf(i) - 60.5f + 4.0f * Strips::kPeriod, Strips::kPeriod), 0.0f) << i;
    PressButton(0);
    Wait(kSlide);
    EXPECT_EQ(StepsNow(), Steps(kN, 0));
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 1);
}

TEST_F(StripsScene, PressesWhileAStripSlidesAreIgnoredAndFourPressesRestore)
{
    const Steps start = StepsNow();
    for (int b = 0; b < Strips::kButtons; ++b)
    {
        SCOPED_TRACE(b);
        for (int n = 0; n < 4; ++n)
        {
            PressButton(b);
            // Makes sure the next click really falls within a slide; otherwise the test would
            // prove nothing about ignored presses.
            ASSERT_TRUE(level->IsSliding());
            // Pressed again at once: the strips finish first.
            PressButton((b + 1) % Strips::kButtons);
            Wait(kSlide);
            // Had the second click counted, the steps would differ from a single press of b. Four
            // presses then add up to a full cycle, so each button begins from the same start.
            if (n == 0)
            {
                EXPECT_EQ(StepsNow(), Press(start, b));
            }
        }
        EXPECT_EQ(StepsNow(), start);
    }
    EXPECT_EQ(SoundCount(L"35_Otpuskaem_knopku_2"), 4 * Strips::kButtons);
    // Strip 2 started at -1: three presses down (with strip 1) bring it to its setting, where the
    // unwrapped step would have gone on to -4.
    ASSERT_EQ(Strips::kStartSteps[1], -1);
    for (int n = 0; n < 3; ++n)
    {
        PressButton(4);
        Wait(kSlide);
    }
    EXPECT_EQ(level->StepOf(1), 0);
    // Button 4 also moved strip 0 three steps down, which modulo 4 is one step up.
    EXPECT_EQ(level->StepOf(0), (start[0] + 1) % 4);
}

TEST_F(StripsScene, TheSkipSlidesEveryStripHomeAndCompletesOnce)
{
    PressButton(1);
    Wait(0.2f);
    Run(L"a_skip");
    Run(L"a_skip");
    // The steps read as solved as soon as the skip runs, but the completing action waits until the
    // strips have arrived.
    EXPECT_EQ(StepsNow(), Steps(kN, 0));
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 0);
    Wait(kSlide + 0.1f);
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 1);
    // Unlike a win by buttons, the skip must end at exactly 60.5, with no whole period left over.
    for (int i = 0; i < kN; ++i)
        EXPECT_EQ(level->ZOf(i), 60.5f) << i;
    Run(L"a_skip");
    Wait(kSlide);
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 1);
}

TEST_F(StripsScene, QueriesChangeNothingAndAReturnRestoresTheScramble)
{
    for (const wchar_t* name : {L"a_back_start", L"a_skip"})
        EXPECT_EQ(level->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(StepsNow(), StartSteps());
    EXPECT_FALSE(level->IsSliding());
    PressButton(0);
    Wait(kSlide);
    EXPECT_NE(StepsNow(), StartSteps());
    LeaveAndReturn();
    EXPECT_EQ(StepsNow(), StartSteps());
    // A returned strip stands at its wrapped step: a start of -1 counts as 3, so z is 60.5 + 231 =
    // 291.5.
    for (int i = 0; i < kN; ++i)
        EXPECT_FLOAT_EQ(level->ZOf(i),
                        60.5f + 77.0f * static_cast<float>(StartSteps()[static_cast<std::size_t>(i)]));
}

TEST_F(StripsScene, TheFrameDrawsEachStripThriceThenItselfThenTheButtons)
{
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < kN; ++i)
    {
        const int x = -200 + 80 * i;
        // The copies lie 308 apart, which is four steps of 77, so the pattern continues above and
        // below the strip.
        for (const float shift : {0.0f, -308.0f, 308.0f})
            expected.emplace_back(x, static_cast<int>(std::lround(level->ZOf(i) + shift)));
    }
    expected.emplace_back(0, 330);
    for (const SButtonCase& c : kBoard)
        expected.emplace_back(static_cast<int>(c.x), static_cast<int>(c.z));
    std::vector<std::pair<int, int>> drawn;
    for (const qelcore::SDrawRecord& d : Draw())
        drawn.emplace_back(static_cast<int>(std::lround(d.world.m[3][0])),
                           static_cast<int>(std::lround(d.world.m[3][2])));
    // Comparing whole lists checks order and number together: a highlight or pushed look drawn as
    // well would add an entry and fail.
    EXPECT_EQ(drawn, expected);
}

namespace
{
using StripsSample = StripsPlay;
} // namespace

TEST_F(StripsSample, TheSampleStripsAreSolvedByTheButtons)
{
    UseSampleGame();
    // This level only shows that the factory picks the class for the file name; the one played is
    // opened separately, so its actions can be counted.
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_35_MG1.xml"));
    ASSERT_NE(dynamic_cast<Strips*>(made.get()), nullptr);
    level = &Open<Strips>("Level", "Back_35_MG1.xml");
    Start();
    for (int b = 0; b < Strips::kButtons; ++b)
    {
        ASSERT_TRUE(const_cast<Strips::CMyButton&>(level->Button(b)).IsComplete(*level)) << b;
        const auto* trigger = level->GetTriangleObject(
            (L"T_Knopka" + std::wstring(kBoard[static_cast<std::size_t>(b)].suffix,
                                        kBoard[static_cast<std::size_t>(b)].suffix + 4))
                .c_str());
        ASSERT_NE(trigger, nullptr);
        // PressButton clicks at the positions in kBoard, so they must match the sample's own for
        // the solution below to reach the buttons.
        EXPECT_EQ(trigger->GetPosition3D().x, kBoard[static_cast<std::size_t>(b)].x) << b;
        EXPECT_EQ(trigger->GetPosition3D().z, kBoard[static_cast<std::size_t>(b)].z) << b;
    }
    for (int b : Solve(StepsNow()))
    {
        PressButton(b);
        Wait(kSlide);
    }
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 1) << log.Text();
}

TEST_F(StripsSample, AFrameWithoutStripsOrButtonsRunsAndDraws)
{
    WriteScene("Level", "Back_35_MG1", {{"S_Kusok_01", "", 0.0f, 330.0f}});
    level = &Open<Strips>("Level", "Back_35_MG1.xml");
    Start();
    for (int b = 0; b < Strips::kButtons; ++b)
        PressButton(b);
    Wait(1.0f);
    // The settings are there without their strips: a press moves none, the skip still completes.
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 0);
    Draw();
    Run(L"a_skip");
    Wait(1.0f);
    EXPECT_EQ(level->Ran(L"a_Back_35_MG1_complete"), 1);
    Draw();
}
