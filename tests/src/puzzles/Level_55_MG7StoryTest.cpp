// The symbol rings in the sample story, in process: the hall's plaque opens them, the arrow leads
// back without winning, and on the next visit the presses a search finds win them by mouse and lead
// back to the hall, with nothing in the log.
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Level_55_MG7.h"
#include "tests/src/puzzles/PuzzleSolver.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Rings = CLevel_55_MG7;
constexpr int kPlaque = 36;

class SymbolRingsInStory : public merrow::test::StoryFixture
{
protected:
    SymbolRingsInStory() : StoryFixture(BonusPlayer()) {}
    Rings* Enter() { return EnterByPlaque<Rings>(kPlaque, L"Back_55_MG7.xml"); }
    // The symbol on each point.
    static std::vector<int> Layout(const Rings& rings)
    {
        std::vector<int> layout(Rings::kSymbols);
        for (int s = 0; s < Rings::kSymbols; ++s)
            layout[static_cast<std::size_t>(rings.PointOf(s))] = s;
        return layout;
    }
    void Press(Rings& rings, int ring)
    {
        const std::wstring hit = L"TM_B55Knopka" + std::to_wstring(Rings::kRingButton[ring] + 1);
        const auto* trigger = rings.GetTriangleObject(hit.c_str());
        ASSERT_NE(trigger, nullptr);
        ClickAt(trigger->GetPosition3D().x, trigger->GetPosition3D().z);
        Seconds(0.6f);
    }
};

std::vector<int> Turned(std::vector<int> layout, int ring)
{
    const int* p = Rings::kRingPoints[ring];
    const std::vector<int> old = layout;
    layout[static_cast<std::size_t>(p[2])] = old[static_cast<std::size_t>(p[0])];
    layout[static_cast<std::size_t>(p[0])] = old[static_cast<std::size_t>(p[1])];
    layout[static_cast<std::size_t>(p[1])] = old[static_cast<std::size_t>(p[2])];
    return layout;
}
} // namespace

TEST_F(SymbolRingsInStory, ThePlaqueOpensTheRingsTheArrowLeadsBackAndAWinReturnsToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Rings* rings = Enter();
    ASSERT_NE(rings, nullptr) << mLog.Text();
    EXPECT_EQ(rings->IsStarted(), 1);
    const std::vector<int> start = Layout(*rings);
    Press(*rings, 0);
    EXPECT_EQ(Layout(*rings), Turned(start, 0));
    // The arrow back: no win, and the next visit starts over.
    ClickAt(450.0f, -300.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);
    rings = Enter();
    ASSERT_NE(rings, nullptr) << mLog.Text();
    ASSERT_EQ(Layout(*rings), start);

    std::vector<int> solved(Rings::kSymbols);
    for (int s = 0; s < Rings::kSymbols; ++s)
        solved[static_cast<std::size_t>(Rings::kHome[s])] = s;
    const auto moves = merrow::test::SolveBreadthFirst(
        start, [&](const std::vector<int>& s) { return s == solved; },
        [](const std::vector<int>& s)
        {
            std::vector<std::pair<int, std::vector<int>>> next;
            for (int r = 0; r < Rings::kRings; ++r)
                next.emplace_back(r, Turned(s, r));
            return next;
        });
    ASSERT_TRUE(moves.has_value());
    for (int r : *moves)
    {
        Press(*rings, r);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(rings->IsSolved(), 1);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                         L"B55_MG7"),
              1);
    EXPECT_EQ(AllComplaints(), "");
}
