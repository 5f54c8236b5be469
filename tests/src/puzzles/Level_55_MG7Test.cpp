// The symbol rings: won by the presses a search finds, rings carrying what other rings left on their
// shared points, presses while symbols move, a held button, the start gate, the skip, the drawing,
// missing pieces, queries and a return.
#include "src/puzzles/Level_55_MG7.h"

#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"
#include "tests/src/puzzles/PuzzleSolver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

namespace
{
using merrow::test::SPiece;
using Rings = CLevel_55_MG7;
// The symbols in the class's order, and the points P1..P6.
enum
{
    Oblako,
    Ship,
    Delfin,
    Lodka,
    Palma,
    Chayka
};
const char* const kSymbolNames[] = {"S_Oblako", "S_Ship", "S_Delfin", "S_Lodka", "S_Palma", "S_Chayka"};
// Symbol on each point (P1..P6) at every start.
const std::vector<int> kStartLayout = {Palma, Chayka, Delfin, Ship, Lodka, Oblako};
// Solved: the symbol whose home each point is.
const std::vector<int> kSolvedLayout = {Ship, Lodka, Palma, Oblako, Chayka, Delfin};
// The four rings: points A, B, C (0-based) and the number of the button that turns them.
struct SRing
{
    int a, b, c, button;
};
const SRing kRings[] = {{5, 4, 0, 2}, {4, 3, 2, 1}, {4, 2, 0, 3}, {0, 2, 1, 4}};

// A turn: the symbol on A goes to C, on B to A, on C to B.
std::vector<int> Turned(std::vector<int> layout, int ring)
{
    const SRing& r = kRings[ring];
    const std::vector<int> old = layout;
    layout[static_cast<std::size_t>(r.c)] = old[static_cast<std::size_t>(r.a)];
    layout[static_cast<std::size_t>(r.a)] = old[static_cast<std::size_t>(r.b)];
    layout[static_cast<std::size_t>(r.b)] = old[static_cast<std::size_t>(r.c)];
    return layout;
}

std::vector<int> SolveFrom(const std::vector<int>& start)
{
    const auto path = merrow::test::SolveBreadthFirst(
        start, [](const std::vector<int>& s) { return s == kSolvedLayout; },
        [](const std::vector<int>& s)
        {
            std::vector<std::pair<int, std::vector<int>>> next;
            for (int r = 0; r < 4; ++r)
                next.emplace_back(r, Turned(s, r));
            return next;
        });
    EXPECT_TRUE(path.has_value());
    return path.value_or(std::vector<int>{});
}

using merrow::test::Name;

class SymbolRings : public merrow::test::PuzzleFixture
{
protected:
    SymbolRings() { Build({}); }
    // The scene, without the written pieces named in missing.
    void Build(const std::set<std::string>& missing)
    {
        std::vector<SPiece> pieces = {{"WS_MG7Back55", "", -480, 340}};
        for (int s = 0; s < Rings::kSymbols; ++s)
        {
            const int at = Rings::kStart[s];
            pieces.push_back({kSymbolNames[s], "", Rings::kPoints[at][0], Rings::kPoints[at][1]});
        }
        for (int b = 1; b <= Rings::kButtons; ++b)
        {
            const float x = -450.0f + 120.0f * static_cast<float>(b - 1);
            pieces.push_back({Name("S_Knopka_%.2d", b), Name("TM_B55Knopka%d", b), x, -300});
            pieces.push_back({Name("S_KnopkaSel_%.2d", b), "", x + 30, -300});
            pieces.push_back({Name("S_KnopkaDown_%.2d", b), "", x + 60, -300});
        }
        std::vector<SPiece> kept;
        for (SPiece& p : pieces)
        {
            if (missing.count(p.hit))
                p.hit.clear();
            if (!missing.count(p.model))
                kept.push_back(p);
        }
        WriteScene("Level", "Back_55_MG7", kept);
        rings = &Open<Rings>("Level", "Back_55_MG7.xml");
        Start();
    }
    void Run(const wchar_t* action) { rings->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Press(int ring) { ClickOn(Name("TM_B55Knopka%d", kRings[ring].button)); }
    std::vector<int> Layout() const
    {
        std::vector<int> layout(Rings::kSymbols, -1);
        for (int s = 0; s < Rings::kSymbols; ++s)
            layout[static_cast<std::size_t>(rings->PointOf(s))] = s;
        return layout;
    }
    void ExpectAtRestOnTheirPoints() const
    {
        const std::vector<int> layout = Layout();
        for (int p = 0; p < Rings::kSymbols; ++p)
        {
            const auto at = rings->SymbolPosition(layout[static_cast<std::size_t>(p)]);
            EXPECT_EQ(at.x, Rings::kPoints[p][0]) << p;
            EXPECT_EQ(at.z, Rings::kPoints[p][1]) << p;
        }
    }
    merrow::test::TObserved<Rings>* rings = nullptr;
};
} // namespace

TEST_F(SymbolRings, ThePressesASearchFindsWinOnceAndLaterPressesChangeNothing)
{
    ASSERT_EQ(Layout(), kStartLayout);
    Run(L"a_b55_mg7_start_mg");
    const std::vector<int> moves = SolveFrom(kStartLayout);
    ASSERT_FALSE(moves.empty());
    std::vector<int> expected = kStartLayout;
    for (int r : moves)
    {
        EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 0);
        Press(r);
        Wait(0.5f);
        expected = Turned(expected, r);
        EXPECT_EQ(Layout(), expected);
        EXPECT_FALSE(rings->IsTurning());
    }
    EXPECT_EQ(Layout(), kSolvedLayout);
    ExpectAtRestOnTheirPoints();
    EXPECT_EQ(rings->IsSolved(), 1);
    EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 1);
    EXPECT_EQ(KeyCount(L"B55_MG7"), 1);
    EXPECT_EQ(SoundCount(L"55_Nazhimaem_na_knopku"), static_cast<int>(moves.size()));
    EXPECT_EQ(SoundCount(L"55_Otpuskaem_nazhatuyu_knopku"), static_cast<int>(moves.size()));
    // After the win the buttons are dead and the home glows fade out.
    Press(0);
    Wait(1.0f);
    EXPECT_EQ(Layout(), kSolvedLayout);
    EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 1);
    for (int s = 0; s < Rings::kSymbols; ++s)
        EXPECT_EQ(rings->SymbolGlow(s), 0.0f) << s;
}

TEST_F(SymbolRings, ARingCarriesTheSymbolsOtherRingsLeftOnItsPoints)
{
    Run(L"a_b55_mg7_start_mg");
    // Ring 2 holds nothing at the start: the symbols on its points were placed by rings 1 and 3.
    Press(2);
    Wait(0.5f);
    EXPECT_EQ(Layout(), (std::vector<int>{Lodka, Chayka, Palma, Ship, Delfin, Oblako}));
    // The palm reached home: its glow rises.
    Wait(0.3f);
    EXPECT_GT(rings->SymbolGlow(Palma), 0.9f);
    EXPECT_EQ(rings->SymbolGlow(Ship), 0.0f);
    // Ring 3 takes back what ring 2 carried onto P1 and P3.
    Press(3);
    Wait(0.5f);
    EXPECT_EQ(Layout(), (std::vector<int>{Palma, Lodka, Chayka, Ship, Delfin, Oblako}));
    // Ring 0 and ring 1 share P5.
    Press(0);
    Wait(0.5f);
    Press(1);
    Wait(0.5f);
    EXPECT_EQ(Layout(), Turned(Turned({Palma, Lodka, Chayka, Ship, Delfin, Oblako}, 0), 1));
    ExpectAtRestOnTheirPoints();
}

TEST_F(SymbolRings, APressWhileSymbolsMoveIsSpentAndAHeldButtonTurnsOnce)
{
    Run(L"a_b55_mg7_start_mg");
    Press(1);
    Wait(0.2f);
    EXPECT_TRUE(rings->IsTurning());
    // Halfway: the glide stands between the points.
    const auto mid = rings->SymbolPosition(Ship);
    EXPECT_NE(mid.x, Rings::kPoints[3][0]);
    EXPECT_NE(mid.x, Rings::kPoints[4][0]);
    Press(0);
    Wait(0.5f);
    EXPECT_EQ(Layout(), Turned(kStartLayout, 1));
    // Held down for two seconds: one turn, the button drawn down, one press and one release sound.
    const auto [x, z] = PointOn("TM_B55Knopka4");
    MoveTo(x, z);
    Button(true);
    Wait(2.0f);
    EXPECT_TRUE(rings->IsButtonDown(3));
    EXPECT_EQ(Layout(), Turned(Turned(kStartLayout, 1), 3));
    EXPECT_EQ(Look(), L"cur_click");
    Button(false);
    Frame();
    EXPECT_FALSE(rings->IsButtonDown(3));
    EXPECT_EQ(SoundCount(L"55_Nazhimaem_na_knopku"), 3);
    EXPECT_EQ(SoundCount(L"55_Otpuskaem_nazhatuyu_knopku"), 3);
}

TEST_F(SymbolRings, TheButtonsWakeWithTheStartActionOrThePlacedButton)
{
    // Not started: dead buttons, and the third one is not drawn.
    Press(0);
    Wait(0.6f);
    EXPECT_EQ(Layout(), kStartLayout);
    EXPECT_EQ(SoundCount(L"55_Nazhimaem_na_knopku"), 0);
    auto drawn = Drawn(Draw());
    const auto has = [&](const std::string& name)
    { return std::count(drawn.begin(), drawn.end(), name) > 0; };
    EXPECT_TRUE(has("WS_MG7Back55"));
    EXPECT_TRUE(has("S_Knopka_01"));
    EXPECT_TRUE(has("S_KnopkaSel_01"));
    EXPECT_FALSE(has("S_Knopka_03"));
    for (const char* symbol : kSymbolNames)
        EXPECT_TRUE(has(symbol)) << symbol;
    // The button item placed ("push" at 3) starts the game at the next start.
    mCurrentProfile.LogicInfo.SetSimpleState(L"push", L"B55Knopka", 3);
    LeaveAndReturn();
    EXPECT_EQ(rings->IsStarted(), 1);
    drawn = Drawn(Draw());
    EXPECT_TRUE(has("S_Knopka_03"));
    // Held: the pressed look instead of the normal one.
    const auto [x, z] = PointOn("TM_B55Knopka3");
    MoveTo(x, z);
    Button(true);
    Frame();
    drawn = Drawn(Draw());
    EXPECT_TRUE(has("S_KnopkaDown_03"));
    EXPECT_FALSE(has("S_Knopka_03"));
    Button(false);
    Frame();
    Run(L"a_b55_mg7_stop_render_symbols");
    drawn = Drawn(Draw());
    for (const char* symbol : kSymbolNames)
        EXPECT_FALSE(has(symbol)) << symbol;
}

TEST_F(SymbolRings, ASkipMidTurnSnapsHomeAndTheWinFollowsOnceNextFrame)
{
    Run(L"a_b55_mg7_start_mg");
    Press(1);
    Wait(0.1f);
    ASSERT_TRUE(rings->IsTurning());
    Run(L"a_skip");
    EXPECT_EQ(Layout(), kSolvedLayout);
    EXPECT_FALSE(rings->IsTurning());
    ExpectAtRestOnTheirPoints();
    EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 0);
    Frame();
    EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 1);
    EXPECT_EQ(KeyCount(L"B55_MG7"), 1);
    Run(L"a_skip");
    Press(2);
    Wait(0.6f);
    EXPECT_EQ(Layout(), kSolvedLayout);
    EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 1);
    // A second win on a later visit adds no second key.
    LeaveAndReturn();
    EXPECT_EQ(Layout(), kStartLayout);
    Run(L"a_skip");
    Frame();
    EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 2);
    EXPECT_EQ(KeyCount(L"B55_MG7"), 1);
}

TEST_F(SymbolRings, QueriesChangeNothingAndAReturnStartsOverFromTheFirstPlacement)
{
    for (const wchar_t* name :
         {L"a_back_start", L"a_skip", L"a_b55_mg7_start_mg", L"a_b55_mg7_stop_render_symbols"})
        EXPECT_EQ(rings->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(rings->IsStarted(), 0);
    EXPECT_EQ(rings->IsSkipped(), 0);
    EXPECT_EQ(rings->AreSymbolsHidden(), 0);
    Run(L"a_b55_mg7_start_mg");
    Run(L"a_b55_mg7_stop_render_symbols");
    Press(3);
    Wait(0.2f);
    LeaveAndReturn();
    EXPECT_EQ(Layout(), kStartLayout);
    ExpectAtRestOnTheirPoints();
    EXPECT_FALSE(rings->IsTurning());
    EXPECT_EQ(rings->IsStarted(), 0);
    EXPECT_EQ(rings->AreSymbolsHidden(), 0);
}

TEST_F(SymbolRings, MissingPiecesLeaveThemUndrawnOrDead)
{
    Build({"S_KnopkaSel_02", "S_KnopkaDown_02", "S_Ship", "TM_B55Knopka4"});
    Run(L"a_b55_mg7_start_mg");
    // Button 02 without its highlight and pressed look still turns its ring; 04 has no trigger.
    Press(0);
    Wait(0.5f);
    EXPECT_EQ(Layout(), Turned(kStartLayout, 0));
    Press(3);
    Wait(0.5f);
    EXPECT_EQ(Layout(), Turned(kStartLayout, 0));
    EXPECT_FALSE(Draw().empty());
    Run(L"a_skip");
    Frame();
    EXPECT_EQ(rings->Ran(L"a_Back_55_MG7_complete"), 1);
    EXPECT_EQ(log.Text().find("Invalid dynamic cast"), std::string::npos) << log.Text();
}

namespace
{
using SymbolRingsSample = merrow::test::PuzzleFixture;
} // namespace

TEST_F(SymbolRingsSample, TheSampleSceneTurnsEachRingFromItsOwnButton)
{
    UseSampleGame();
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_55_MG7.xml"));
    ASSERT_NE(dynamic_cast<Rings*>(made.get()), nullptr);
    auto& rings = Open<Rings>("Level", "Back_55_MG7.xml");
    Start();
    rings.RunActionE(L"a_b55_mg7_start_mg", ACTION_RUN_NORMAL, nullptr, -1);
    std::vector<int> layout = kStartLayout;
    for (int r = 0; r < 4; ++r)
    {
        const std::wstring hit = L"TM_B55Knopka" + std::to_wstring(kRings[r].button);
        const auto* trigger = rings.GetTriangleObject(hit.c_str());
        ASSERT_NE(trigger, nullptr);
        ClickAt(trigger->GetPosition3D().x, trigger->GetPosition3D().z);
        Wait(0.5f);
        layout = Turned(layout, r);
        std::vector<int> now(Rings::kSymbols);
        for (int s = 0; s < Rings::kSymbols; ++s)
            now[static_cast<std::size_t>(rings.PointOf(s))] = s;
        EXPECT_EQ(now, layout) << r;
    }
    for (int s = 0; s < Rings::kSymbols; ++s)
    {
        const auto* object = rings.GetPointObject(
            std::wstring(kSymbolNames[s], kSymbolNames[s] + std::strlen(kSymbolNames[s])).c_str());
        ASSERT_NE(object, nullptr) << kSymbolNames[s];
        const int p = rings.PointOf(s);
        EXPECT_EQ(object->GetPosition3D().x, Rings::kPoints[p][0]);
        EXPECT_EQ(object->GetPosition3D().z, Rings::kPoints[p][1]);
    }
    EXPECT_EQ(log.Text().find("Invalid dynamic cast"), std::string::npos) << log.Text();
}
