// The ball track in the sample story, in process: the hall's plaque opens it, the arrow leads back
// without winning (the next visit starts from the start layout again), the balls are dragged through
// the input system to the solved board, and the win leads back to the hall, with nothing in the log.
#include "src/puzzles/Level_9_MG.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>
#include <utility>

namespace
{
using Point = CLevel_9_MG::Point;

class BallTrackInStory : public merrow::test::StoryFixture
{
protected:
    BallTrackInStory() : StoryFixture(BonusPlayer()) {}
    CLevel_9_MG* Enter() { return EnterByPlaque<CLevel_9_MG>(7, L"Back_9_MG.xml"); }
    void Pointer(const Point& at, Uint32 button = 0)
    {
        const int px = static_cast<int>(at.x + 512.0f), py = static_cast<int>(384.0f - at.z);
        mCore.GetInput()->HandleEvent(merrow::test::MotionEvent(px, py));
        if (button)
            mCore.GetInput()->HandleEvent(merrow::test::ButtonEvent(button, SDL_BUTTON_LEFT, px, py));
        Frame();
    }
    // A ball on the track dragged by whole points (signed), the hand following the track.
    void DragTrack(CLevel_9_MG& board, int track, int steps)
    {
        const CLevel_9_MG::SSpline& t = board.Track(track);
        int ball = -1, from = 0;
        for (int k = 0; k < CLevel_9_MG::kBalls && ball < 0; ++k)
        {
            from = t.NearestIndex(board.BallPosition(k));
            if ((t.PointAt(from) - board.BallPosition(k)).Length() < 12.0f)
                ball = k;
        }
        ASSERT_GE(ball, 0) << track;
        const Point grip = board.BallPosition(ball) - t.PointAt(from) + Point{2.0f, 0.0f, 2.0f};
        Pointer(t.PointAt(from) + grip);
        Pointer(t.PointAt(from) + grip, SDL_MOUSEBUTTONDOWN);
        const int dir = steps > 0 ? 1 : -1;
        for (int i = from; i != from + steps; i += dir)
            for (int u = 1; u <= 10; ++u)
            {
                const Point a = t.PointAt(i), b = t.PointAt(i + dir);
                Pointer(a + (b - a) * (static_cast<float>(u) / 10.0f) + grip);
            }
        Pointer(t.PointAt(from + steps) + grip, SDL_MOUSEBUTTONUP);
        Seconds(0.3f);
    }
};

// (track, signed points), as in the class's own test.
const std::pair<int, int> kSolution[] = {{0, -1}, {1, 1}, {3, 1}, {1, -1}, {4, -1}, {0, 1}, {4, -1}, {2, 1}};
} // namespace

TEST_F(BallTrackInStory, ThePlaqueOpensTheBoardWhichIsSolvedByDragsAndLeadsBack)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());

    CLevel_9_MG* board = Enter();
    ASSERT_NE(board, nullptr) << mLog.Text();
    EXPECT_EQ(board->Phase(), CLevel_9_MG::kOn);
    const Point start = board->BallPosition(0);
    DragTrack(*board, 0, -1);
    EXPECT_GT((board->BallPosition(0) - start).Length(), 50.0f);
    // The arrow back to the hall, without winning.
    ClickAt(430.0f, -280.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    board = Enter();
    ASSERT_NE(board, nullptr) << mLog.Text();
    EXPECT_LT((board->BallPosition(0) - start).Length(), 0.5f);
    for (const auto& [track, steps] : kSolution)
    {
        DragTrack(*board, track, steps);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(board->Phase(), CLevel_9_MG::kSolved);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                         L"B9_MG"),
              1);
    EXPECT_EQ(AllComplaints(), "");
}
