// The wire joining puzzle: all ten wires joined to the completion with their saved states, the
// selection rules (same side, another wire, right click), the skip, queries, and returns after four
// joins and after the win.
#include "src/puzzles/Level_47_MG_2.h"

#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

std::string Name(const char* format, int wire, int side = 0)
{
    char text[64];
    if (side)
        std::snprintf(text, sizeof text, format, wire, side);
    else
        std::snprintf(text, sizeof text, format, wire);
    return text;
}

class Wires : public merrow::test::PuzzleFixture
{
protected:
    Wires()
    {
        // Wire w: its halves at the left and right, their highlights beside them, the whole wire
        // between; each in a row of its own.
        std::vector<SPiece> pieces = {{"S_B47Back", "", -480, -360}};
        for (int w = 1; w <= 10; ++w)
        {
            const float z = -300.0f + 60.0f * static_cast<float>(w);
            pieces.push_back({Name("S_Provod%d-%d", w, 1), Name("T_Provod%d-%d", w, 1), -300.0f, z});
            pieces.push_back({Name("S_Provod%d-%d", w, 2), Name("T_Provod%d-%d", w, 2), 300.0f, z});
            pieces.push_back({Name("S_SelProvod%d-%d", w, 1), "", -250.0f, z});
            pieces.push_back({Name("S_SelProvod%d-%d", w, 2), "", 250.0f, z});
            pieces.push_back({Name("S_CeliyProvod%d", w), "", 0.0f, z});
        }
        WriteScene("Level", "Back_47_MG_2", pieces);
        wires = &Open<CLevel_47_MG_2>("Level", "Back_47_MG_2.xml");
        Start();
    }
    void Run(const wchar_t* action) { wires->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Half(int wire, int side) { ClickOn(Name("T_Provod%d-%d", wire, side)); }
    void JoinWire(int wire)
    {
        Half(wire, 1);
        Half(wire, 2);
    }
    // Shown once the half-second fades have run (the level's own frame runs them, the fixture's open
    // frame does not).
    bool Shown(const std::string& name)
    {
        wires->UpdateAlphaFades(0.6f, 1.0f);
        return wires->IsVisibleObj(std::wstring(name.begin(), name.end()).c_str());
    }
    int Saved(const std::string& name)
    {
        int visible = -1;
        wires->GetObjectVisibleByName(std::wstring(name.begin(), name.end()).c_str(), visible);
        return visible;
    }
    // Whole wires and their saved states agree: the whole one shown, both halves gone.
    void ExpectJoined(int wire, bool joined)
    {
        SCOPED_TRACE(wire);
        EXPECT_EQ(Shown(Name("S_CeliyProvod%d", wire)), joined);
        EXPECT_EQ(Shown(Name("S_Provod%d-%d", wire, 1)), !joined);
        EXPECT_EQ(Shown(Name("S_Provod%d-%d", wire, 2)), !joined);
        if (joined)
        {
            EXPECT_EQ(Saved(Name("S_CeliyProvod%d", wire)), 1);
            EXPECT_EQ(Saved(Name("S_Provod%d-%d", wire, 1)), 0);
            EXPECT_EQ(Saved(Name("S_Provod%d-%d", wire, 2)), 0);
        }
    }

    merrow::test::TObserved<CLevel_47_MG_2>* wires = nullptr;
};
} // namespace

TEST_F(Wires, TenJoinsCompleteOnce)
{
    for (int w = 1; w <= 10; ++w)
        ExpectJoined(w, false);
    for (int w = 1; w <= 9; ++w)
        JoinWire(w);
    EXPECT_EQ(wires->GetJoined(), 9);
    EXPECT_EQ(wires->Ran(L"a_Back_47_MG_2_complete"), 0);
    // The second half first works as well.
    Half(10, 2);
    Half(10, 1);
    EXPECT_EQ(wires->Ran(L"a_Back_47_MG_2_complete"), 1);
    EXPECT_EQ(SoundCount(L"47_Provoda_skruchivayutsya"), 10);
    EXPECT_EQ(wires->IsActive(), 0);
    for (int w = 1; w <= 10; ++w)
        ExpectJoined(w, true);
    Half(3, 1);
    Half(3, 2);
    Wait(0.5f);
    EXPECT_EQ(wires->Ran(L"a_Back_47_MG_2_complete"), 1);
    EXPECT_EQ(SoundCount(L"47_Provoda_skruchivayutsya"), 10);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(Wires, TheSelectionRules)
{
    // Selecting lights the half.
    Half(4, 1);
    EXPECT_EQ(wires->GetSelectedWire(), 4);
    EXPECT_TRUE(Shown("S_SelProvod4-1"));
    // A half of the same side does nothing, the selection stays.
    Half(5, 1);
    Half(4, 1);
    EXPECT_EQ(wires->GetSelectedWire(), 4);
    EXPECT_EQ(wires->GetSelectedSide(), 1);
    // The other side of another wire drops the selection and selects nothing.
    Half(6, 2);
    EXPECT_EQ(wires->GetSelectedWire(), -1);
    EXPECT_FALSE(Shown("S_SelProvod4-1"));
    EXPECT_FALSE(Shown("S_SelProvod6-2"));
    ExpectJoined(6, false);
    // A right click drops it too.
    Half(7, 2);
    EXPECT_TRUE(Shown("S_SelProvod7-2"));
    Button(true, SDL_BUTTON_RIGHT);
    Frame();
    Button(false, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(wires->GetSelectedWire(), -1);
    EXPECT_FALSE(Shown("S_SelProvod7-2"));
    EXPECT_EQ(wires->GetJoined(), 0);
    EXPECT_EQ(SoundCount(L"47_Provoda_skruchivayutsya"), 0);
    // The selected wire's other half joins it and puts its highlight out.
    Half(7, 2);
    Half(7, 1);
    ExpectJoined(7, true);
    EXPECT_FALSE(Shown("S_SelProvod7-2"));
    // A joined wire's halves are no longer live.
    Half(7, 1);
    EXPECT_EQ(wires->GetSelectedWire(), -1);
}

TEST_F(Wires, TheSkipJoinsEveryOpenWireAndCompletesOnce)
{
    JoinWire(2);
    Half(5, 2);
    for (const wchar_t* name : {L"a_back_start", L"a_skip"})
        EXPECT_EQ(wires->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(wires->GetJoined(), 1);
    EXPECT_EQ(wires->GetSelectedWire(), 5);
    Run(L"a_skip");
    EXPECT_EQ(wires->GetJoined(), 10);
    EXPECT_FALSE(Shown("S_SelProvod5-2"));
    Frame();
    EXPECT_EQ(wires->Ran(L"a_Back_47_MG_2_complete"), 1);
    for (int w = 1; w <= 10; ++w)
        ExpectJoined(w, true);
    Run(L"a_skip");
    Wait(0.5f);
    EXPECT_EQ(wires->Ran(L"a_Back_47_MG_2_complete"), 1);
    EXPECT_EQ(SoundCount(L"47_Provoda_skruchivayutsya"), 10);
}

TEST_F(Wires, AReturnKeepsTheJoinsAndCompletesOnce)
{
    for (int w : {1, 3, 5, 8})
        JoinWire(w);
    Half(9, 1);
    LeaveAndReturn();
    EXPECT_EQ(wires->GetJoined(), 4);
    EXPECT_EQ(wires->GetSelectedWire(), -1);
    EXPECT_FALSE(Shown("S_SelProvod9-1"));
    for (int w = 1; w <= 10; ++w)
        ExpectJoined(w, w == 1 || w == 3 || w == 5 || w == 8);
    // The joined wires' halves are dead; the six others finish it.
    Half(3, 1);
    EXPECT_EQ(wires->GetSelectedWire(), -1);
    for (int w : {2, 4, 6, 7, 9, 10})
        JoinWire(w);
    EXPECT_EQ(wires->Ran(L"a_Back_47_MG_2_complete"), 1);

    // After the win a return finds all ten whole and runs no second completion.
    LeaveAndReturn();
    EXPECT_EQ(wires->GetJoined(), 10);
    EXPECT_EQ(wires->IsActive(), 0);
    Wait(0.5f);
    EXPECT_EQ(wires->Ran(L"a_Back_47_MG_2_complete"), 1);
}

TEST_F(Wires, TheFactoryMakesTheWiresForTheirFile)
{
    auto level = std::unique_ptr<CBaseLevel>(CreateLevelByFile(L"BACK_47_mg_2.xml"));
    ASSERT_NE(dynamic_cast<CLevel_47_MG_2*>(level.get()), nullptr);
}

namespace
{
using WiresSample = merrow::test::PuzzleFixture;
} // namespace

// The sample's own wires: first halves down the left, second halves down the right in another order
// (rows 52 apart from 250; wire w's second half in the row of 3 w modulo 10).
TEST_F(WiresSample, TheSampleWiresJoinToTheCompletion)
{
    UseSampleGame();
    auto& wires = Open<CLevel_47_MG_2>("Level", "Back_47_MG_2.xml");
    Start();
    auto row = [](int i) { return 250.0f - 52.0f * static_cast<float>(i); };
    for (int w = 1; w <= 10; ++w)
    {
        ClickAt(-300.0f, row(w - 1));
        ClickAt(300.0f, row((w * 3) % 10));
        EXPECT_EQ(wires.GetJoined(), w) << log.Text();
    }
    EXPECT_EQ(wires.Ran(L"a_Back_47_MG_2_complete"), 1);
}
