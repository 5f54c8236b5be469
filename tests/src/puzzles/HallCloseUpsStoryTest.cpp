// The snake ring, the spine and the chip row over the sample's bonus hall, in process: each opened by
// its plaque, won by mouse, closed by the frame's button back to the hall; the snakes stay solved,
// the spine and the chips are played again, the panel's skip ends the chips. No complaint in the log.
#include "src/interface/GamePanel.h"
#include "src/puzzles/Region_35_1.h"
#include "src/puzzles/Region_35_2.h"
#include "src/puzzles/Region_37_1.h"
#include "tests/src/puzzles/PuzzleSolver.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
// The plaques' places in the hall's list (tools/make_sample_scenes.py, HALL_SCENES).
constexpr int kSnakesPlaque = 39;
constexpr int kChipsPlaque = 40;
constexpr int kSpinePlaque = 41;
// An open region stands 50 units up the screen.
constexpr float kRegionUp = 50.0f;

class HallCloseUps : public merrow::test::StoryFixture
{
protected:
    HallCloseUps() : StoryFixture(BonusPlayer()) {}
    template <class T> T* OpenRegion(int plaque) { return OpenRegionByPlaque<T>(plaque); }
    void CloseRegion()
    {
        StoryFixture::CloseRegion();
        EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
    }
    // A point of the open region.
    void ClickRegion(const qelmath::Vec3<float>& at) { ClickAt(at.x, at.z + kRegionUp); }
};
} // namespace

TEST_F(HallCloseUps, TheSnakesCrawlHomeAndTheRegionStaysSolved)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    auto* ring = OpenRegion<CRegion_35_1>(kSnakesPlaque);
    ASSERT_NE(ring, nullptr) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_MINIGAME);
    EXPECT_EQ(ring->IsActive(), 1);
    for (int figure : {2, 1, 3, 2})
    {
        ClickRegion(ring->GetFigure(figure - 1).position);
        Seconds(1.0f);
        EXPECT_EQ(ring->IsBusy(), 0) << figure;
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(ring->FigureAt(p), (std::array<int, 4>{0, -1, 1, 2})[static_cast<std::size_t>(p)]) << p;
    EXPECT_EQ(ring->IsActive(), 0);
    EXPECT_EQ(Task(L"B35R1CompleteMG"), 1) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
    CloseRegion();
    ASSERT_FALSE(HasFatalFailure());

    ring = OpenRegion<CRegion_35_1>(kSnakesPlaque);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->IsActive(), 0);
    CloseRegion();
    EXPECT_EQ(AllComplaints(), "");
}

TEST_F(HallCloseUps, TheSpineAndTheChipRowAreWonByMouseAndTheSkipEndsTheChips)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    auto* spine = OpenRegion<CRegion_37_1>(kSpinePlaque);
    ASSERT_NE(spine, nullptr) << mLog.Text();
    EXPECT_EQ(spine->IsActive(), 1);
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_MINIGAME);
    for (int v = 3; v >= 1; --v)
        if (spine->GetVertebra(v - 1).index % 2 == 0)
        {
            ClickRegion(spine->GetPosition(v - 1));
            Seconds(1.2f);
        }
    EXPECT_EQ(spine->IsActive(), 0) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
    CloseRegion();
    ASSERT_FALSE(HasFatalFailure());

    auto* row = OpenRegion<CRegion_35_2>(kChipsPlaque);
    ASSERT_NE(row, nullptr) << mLog.Text();
    EXPECT_EQ(row->IsActive(), 1);
    using State = std::vector<int>;
    const State goal(CRegion_35_2::kSlotKinds.begin(), CRegion_35_2::kSlotKinds.end());
    const auto moves = [](const State& s)
    {
        std::vector<std::pair<int, State>> out;
        for (int b = 0; b < CRegion_35_2::kButtons; ++b)
        {
            const std::vector<int>& cycle = CRegion_35_2::kTurns[static_cast<std::size_t>(b)];
            State n = s;
            for (std::size_t i = 0; i < cycle.size(); ++i)
                n[static_cast<std::size_t>(cycle[(i + 1) % cycle.size()])] =
                    s[static_cast<std::size_t>(cycle[i])];
            out.emplace_back(b, n);
        }
        return out;
    };
    const auto solution = merrow::test::SolveBreadthFirst(
        row->Kinds(), [&](const State& s) { return s == goal; }, moves);
    ASSERT_TRUE(solution.has_value());
    // The buttons of the sample's row.
    const float buttonX[] = {-80.0f, 80.0f};
    for (int b : *solution)
    {
        ClickRegion({buttonX[b], 0.0f, -110.0f});
        Seconds(0.7f);
    }
    EXPECT_EQ(row->Kinds(), goal);
    EXPECT_EQ(row->IsActive(), 0) << mLog.Text();
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
    CloseRegion();
    ASSERT_FALSE(HasFatalFailure());

    // Played again at the next visit; the panel's skip ends it.
    row = OpenRegion<CRegion_35_2>(kChipsPlaque);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->IsActive(), 1);
    EXPECT_NE(row->Kinds(), goal);
    Episode()->RunCurrentBackAction(L"a_skip", 0, nullptr, -1);
    Frames(5);
    EXPECT_EQ(row->IsActive(), 0);
    EXPECT_EQ(mGamePanel->GetMode(), PANEL_MODE_PUSH);
    CloseRegion();
    EXPECT_EQ(AllComplaints(), "");
}
