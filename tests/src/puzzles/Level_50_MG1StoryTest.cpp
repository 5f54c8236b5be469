// The animal figures in the sample story, in process: the hall's plaque opens them, the figures are
// slid home by mouse (the moves found by a search), the doors open, and the win returns to the hall
// with nothing in the log.
#include "src/puzzles/Level_50_MG1.h"
#include "tests/src/puzzles/PuzzleSolver.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <array>

namespace
{
using Board = std::array<int, CLevel_50_MG1::kPlaces>;

class AnimalFiguresInStory : public merrow::test::StoryFixture
{
protected:
    AnimalFiguresInStory() : StoryFixture(BonusPlayer()) {}
};

constexpr int kPlaque = 35;

// The places to release over, from the start to every figure at home.
std::vector<int> Solution()
{
    Board start{}, goal{};
    for (int p = 0; p < CLevel_50_MG1::kPlaces; ++p)
    {
        start[static_cast<std::size_t>(p)] = CLevel_50_MG1::kStart[p];
        goal[static_cast<std::size_t>(p)] = p < CLevel_50_MG1::kFigures ? p : CLevel_50_MG1::kFree;
    }
    const auto path = merrow::test::SolveBreadthFirst(
        start, [&](const Board& b) { return b == goal; },
        [](const Board& b)
        {
            std::vector<std::pair<int, Board>> out;
            for (int p = 0; p < CLevel_50_MG1::kPlaces; ++p)
                for (int n : CLevel_50_MG1::Links()[static_cast<std::size_t>(p)])
                    if (b[static_cast<std::size_t>(p)] != CLevel_50_MG1::kFree &&
                        b[static_cast<std::size_t>(n)] == CLevel_50_MG1::kFree)
                    {
                        Board next = b;
                        std::swap(next[static_cast<std::size_t>(p)], next[static_cast<std::size_t>(n)]);
                        out.emplace_back(p, next);
                    }
            return out;
        });
    EXPECT_TRUE(path.has_value());
    return path.value_or(std::vector<int>{});
}
} // namespace

TEST_F(AnimalFiguresInStory, ThePlaqueOpensThemTheFiguresGoHomeAndTheWinReturnsToTheHall)
{
    const std::vector<int> moves = Solution();
    ASSERT_FALSE(moves.empty());
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    auto* figures = EnterByPlaque<CLevel_50_MG1>(kPlaque, L"Back_50_MG1.xml");
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->State(), 1);
    for (int p : moves)
    {
        const auto at = figures->FigurePosition(figures->FigureAt(p));
        ClickAt(at.x, at.z);
        Seconds(0.4f);
        if (!Plays(L"Back_50_MG1.xml"))
            break;
    }
    EXPECT_EQ(figures->HomeCount(), CLevel_50_MG1::kFigures);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(AllComplaints(), "");
}
