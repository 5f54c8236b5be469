// The ball track: the track operations over an open line and a closed ring, the drags (too short,
// past an open end, round a ring, with warps refused), the win by drags on the sample's own board, the
// skip (also in a release's glide), queries, returns with and without the solved flag, the drawing,
// and a scene with every piece missing.
#include "src/puzzles/Level_9_MG.h"

#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/SceneFactory.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cmath>
#include <utility>

namespace
{
using Ball = CLevel_9_MG;
using Point = CLevel_9_MG::Point;

Point P(float x, float z)
{
    return {x, 0.0f, z};
}

void ExpectNear(const Point& a, const Point& b, float within = 0.01f)
{
    EXPECT_NEAR(a.x, b.x, within);
    EXPECT_NEAR(a.z, b.z, within);
}

TEST(BallTrackSpline, TheOperationsOfAnOpenLineAndAClosedRing)
{
    const Ball::SSpline line = Ball::MakeTrack(0), ring = Ball::MakeTrack(3);
    ASSERT_EQ(line.Count(), 7);
    ASSERT_FALSE(line.IsClosed());
    ASSERT_TRUE(ring.IsClosed());

    // Point at an index, and whether it is valid: (index, open point, ring point, open valid).
    const struct
    {
        int i;
        Point open, closed;
        bool valid;
    } indices[] = {{-1, P(5, 345), P(-179, 144), false},
                   {0, P(5, 345), P(5, 264), true},
                   {6, P(5, -225), P(5, 264), true},
                   {7, P(5, -225), P(184, 152), false},
                   {13, P(5, -225), P(184, 152), false}};
    for (const auto& c : indices)
    {
        SCOPED_TRACE(c.i);
        ExpectNear(line.PointAt(c.i), c.open);
        ExpectNear(ring.PointAt(c.i), c.closed);
        EXPECT_EQ(line.IsValidIndex(c.i), c.valid);
        EXPECT_TRUE(ring.IsValidIndex(c.i));
    }
    EXPECT_EQ(ring.Next(5), 0);
    EXPECT_EQ(ring.Prev(0), 5);
    EXPECT_EQ(line.Next(6), 0);
    EXPECT_EQ(Ball::SSpline{}.NearestIndex(P(0, 0)), -1);
    ExpectNear(Ball::SSpline{}.PointAt(3), P(0, 0));

    // A point near the line: nearest point (the first of two as near), segment start, projection,
    // fraction (of the point itself along its segment), past the end (and where it moves the point).
    const struct
    {
        Point p;
        int nearest, segment;
        Point projection;
        float fraction;
        bool past;
        Point moved;
    } onLine[] = {
        {P(20, 240), 1, 1, P(5, 240), 0.25f, false, P(20, 240)},    // between points 1 and 2
        {P(-9, 280), 1, 0, P(5, 280), 0.7822f, false, P(-9, 280)},  // the previous point is nearer
        {P(5, 360), 0, 0, P(5, 345), 0.1765f, true, P(5, 345)},     // beyond the top end
        {P(30, -260), 6, 5, P(5, -225), 1.4164f, true, P(5, -225)}, // beyond the bottom end
        {P(5, -180), 5, 5, P(5, -180), 0.5f, false, P(5, -180)},    // on the last segment
        {P(300, 60), 3, 3, P(5, 60), 2.95f, false, P(300, 60)},     // far to the side
    };
    for (const auto& c : onLine)
    {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.z);
        EXPECT_EQ(line.NearestIndex(c.p), c.nearest);
        EXPECT_EQ(line.SegmentStart(c.p), c.segment);
        ExpectNear(line.Projection(c.p), c.projection);
        EXPECT_NEAR(line.Fraction(c.p), c.fraction, 1e-3f);
        Point moved = c.p;
        EXPECT_EQ(line.PastTheEnd(moved), c.past);
        ExpectNear(moved, c.moved);
    }
    // A ring has no end, and its first segment runs from its last point on.
    Point far = P(5, 400);
    EXPECT_FALSE(ring.PastTheEnd(far));
    EXPECT_EQ(ring.SegmentStart(P(-100, 220)), 5);
    ExpectNear(ring.Projection(P(5, 300)), P(5, 264));
    // How well a move follows a track: along it the projection leaves the nearest point, across it not.
    EXPECT_NEAR(line.ProjectionDistance(P(5, 230)), 30.0f, 1e-3f);
    EXPECT_NEAR(line.ProjectionDistance(P(35, 260)), 0.0f, 1e-3f);
}

// The sample's own board on the fixture.
class BallTrack : public merrow::test::PuzzleFixture
{
protected:
    BallTrack()
    {
        UseSampleGame();
        board = &Open<Ball>("Level", "Back_9_MG.xml");
        Start();
    }
    void Run(const wchar_t* action) { board->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void StartGame()
    {
        Run(L"Level_9_MG_Start");
        Frame();
    }
    std::vector<Point> Layout() const
    {
        std::vector<Point> at;
        for (int k = 0; k < Ball::kBalls; ++k)
            at.push_back(board->BallPosition(k));
        return at;
    }
    void ExpectLayout(const std::vector<Point>& want) const
    {
        const std::vector<Point> at = Layout();
        for (int k = 0; k < Ball::kBalls; ++k)
        {
            SCOPED_TRACE(k + 1);
            ExpectNear(at[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 0.5f);
        }
    }
    // The first ball lying on a point of the track, and that point.
    std::pair<int, int> BallOn(int track) const
    {
        const Ball::SSpline& t = board->Track(track);
        for (int k = 0; k < Ball::kBalls; ++k)
        {
            const Point at = board->BallPosition(k);
            const int i = t.NearestIndex(at);
            if ((t.PointAt(i) - at).Length() < 12.0f)
                return {k, i};
        }
        ADD_FAILURE() << "no ball on track " << track;
        return {0, 0};
    }
    // A drag of a ball on the track by whole points (signed), the hand following the track in small
    // steps from a grip just inside the ball, then let go and the glide over.
    void DragTrack(int track, int steps)
    {
        const auto [ball, from] = BallOn(track);
        const Ball::SSpline& t = board->Track(track);
        const Point grip = board->BallPosition(ball) - t.PointAt(from) + P(2, 2);
        MoveTo(t.PointAt(from).x + grip.x, t.PointAt(from).z + grip.z);
        Button(true);
        Frame();
        const int dir = steps > 0 ? 1 : -1;
        for (int i = from; i != from + steps; i += dir)
            for (int u = 1; u <= 10; ++u)
            {
                const Point a = t.PointAt(i), b = t.PointAt(i + dir);
                const Point q = a + (b - a) * (static_cast<float>(u) / 10.0f) + grip;
                MoveTo(q.x, q.z);
                Frame();
            }
        Button(false);
        Frame();
        Wait(0.3f);
    }
    merrow::test::TObserved<Ball>* board = nullptr;
};

// Found by a breadth-first search over the board (a move shifts every ball on one track by one
// point, none past an open end): (track, signed points).
const std::pair<int, int> kSolution[] = {{0, -1}, {1, 1}, {3, 1}, {1, -1}, {4, -1}, {0, 1}, {4, -1}, {2, 1}};
} // namespace

TEST_F(BallTrack, TheBoardIsSolvedByDragsAndWinsOnce)
{
    // Nothing moves before the game is on.
    const std::vector<Point> start = Layout();
    DragTrack(0, -1);
    ExpectLayout(start);
    StartGame();
    for (const auto& [track, steps] : kSolution)
    {
        SCOPED_TRACE(track);
        ASSERT_EQ(board->Phase(), Ball::kOn);
        DragTrack(track, steps);
    }
    EXPECT_EQ(board->Phase(), Ball::kSolved);
    EXPECT_EQ(KeyCount(L"B9_MG"), 1);
    EXPECT_EQ(board->Ran(L"Level_9_MG_Final_Effect"), 1);
    EXPECT_EQ(SoundCount(L"09_Otpuskaem_shar"), 8);
    // Later input changes nothing.
    const std::vector<Point> solved = Layout();
    DragTrack(3, 1);
    ExpectLayout(solved);
    Wait(1.0f);
    EXPECT_EQ(board->Ran(L"Level_9_MG_Final_Effect"), 1);
    EXPECT_EQ(KeyCount(L"B9_MG"), 1);
}

TEST_F(BallTrack, AShortMoveIsNoDragAndAPushPastAnOpenEndStepsBack)
{
    StartGame();
    const std::vector<Point> start = Layout();
    // Pressed on ball 5 and moved 20 units: no track chosen, nothing moves, no sound.
    const Point b5 = board->BallPosition(4);
    MoveTo(b5.x + 2, b5.z + 2);
    Button(true);
    Frame();
    EXPECT_EQ(board->DragState(), Ball::kDragging);
    EXPECT_EQ(Look(), L"cur_click");
    MoveTo(b5.x + 2, b5.z - 18);
    Frame();
    Button(false);
    Frame();
    EXPECT_EQ(board->DragState(), Ball::kIdle);
    EXPECT_EQ(SoundCount(L"09_Otpuskaem_shar"), 0);
    ExpectLayout(start);

    // (ball, where the hand goes, why): ball 1 down the line pushes ball 4 off its end; ball 4 itself
    // pulled outward over its end.
    const struct
    {
        int ball;
        Point to;
        const char* why;
    } pushes[] = {{0, P(7, 160), "a ball of the line past the end"},
                  {3, P(7, -300), "the dragged ball past the end"}};
    for (const auto& c : pushes)
    {
        SCOPED_TRACE(c.why);
        const int sounds = SoundCount(L"09_Otpuskaem_shar");
        const Point from = board->BallPosition(c.ball) + P(2, 2);
        MoveTo(from.x, from.z);
        Button(true);
        Frame();
        for (int u = 1; u <= 10; ++u)
        {
            const Point q = from + (c.to - from) * (static_cast<float>(u) / 10.0f);
            MoveTo(q.x, q.z);
            Frame();
        }
        // The push let go by itself: the release sound, and every ball glides back.
        EXPECT_EQ(SoundCount(L"09_Otpuskaem_shar"), sounds + 1);
        Button(false);
        Frame();
        Wait(0.3f);
        EXPECT_EQ(board->DragState(), Ball::kIdle);
        EXPECT_EQ(SoundCount(L"09_Otpuskaem_shar"), sounds + 1);
        ExpectLayout(start);
    }
}

TEST_F(BallTrack, OnARingTheBallsGoRoundWithoutLimitAndTheLineKeepsItsSpacing)
{
    StartGame();
    const std::vector<Point> start = Layout();
    // Round the outer ring seven points: the four balls on it end one point on.
    DragTrack(3, 7);
    const Ball::SSpline& ring = board->Track(3);
    for (int k : {0, 1, 5, 6})
    {
        SCOPED_TRACE(k + 1);
        const int was = ring.NearestIndex(start[static_cast<std::size_t>(k)]);
        ExpectNear(board->BallPosition(k), ring.PointAt(was + 1), 0.5f);
        EXPECT_EQ(board->BallTrack(k), 3);
    }
    for (int k : {2, 3, 4})
        ExpectNear(board->BallPosition(k), start[static_cast<std::size_t>(k)], 0.5f);
}

TEST_F(BallTrack, ADragFollowsTheTrackWhetherOrNotTheDesktopWarps)
{
    StartGame();
    std::vector<std::vector<Point>> results;
    for (bool refused : {false, true})
    {
        LeaveAndReturn();
        StartGame();
        core.GetInput()->SetWarpsRefused(refused);
        // The hand drifts 15 units off the line while it drags ball 2 one point down track 1.
        const Ball::SSpline& t = board->Track(1);
        const Point a = t.PointAt(1), b = t.PointAt(2);
        MoveTo(a.x + 2, a.z + 2);
        Button(true);
        Frame();
        for (int u = 1; u <= 10; ++u)
        {
            const Point q = a + (b - a) * (static_cast<float>(u) / 10.0f);
            MoveTo(q.x + 2 + 1.5f * static_cast<float>(u), q.z + 2 + 1.5f * static_cast<float>(u));
            Frame();
            // The ball stays on the line.
            const Point at = board->BallPosition(1);
            EXPECT_LT((t.Projection(at) - at).Length(), 0.5f) << refused << " " << u;
        }
        Button(false);
        Frame();
        Wait(0.3f);
        results.push_back(Layout());
    }
    for (int k = 0; k < Ball::kBalls; ++k)
        ExpectNear(results[0][static_cast<std::size_t>(k)], results[1][static_cast<std::size_t>(k)], 0.5f);
    ExpectNear(results[1][1], board->Track(1).PointAt(2), 0.5f);
}

TEST_F(BallTrack, TheSkipWinsAtOnceAlsoInTheGlideAfterARelease)
{
    StartGame();
    // Ball 2 dragged half a point down its line and let go: 0.1 s into its glide the skip comes.
    const Ball::SSpline& t = board->Track(1);
    const Point a = t.PointAt(1), b = t.PointAt(2);
    MoveTo(a.x + 2, a.z + 2);
    Button(true);
    Frame();
    for (int u = 1; u <= 6; ++u)
    {
        const Point q = a + (b - a) * (static_cast<float>(u) / 10.0f);
        MoveTo(q.x + 2, q.z + 2);
        Frame();
    }
    Button(false);
    Frame();
    ASSERT_EQ(board->DragState(), Ball::kGliding);
    Wait(0.1f);
    Run(L"a_skip");
    EXPECT_EQ(board->Phase(), Ball::kSolved);
    EXPECT_EQ(KeyCount(L"B9_MG"), 1);
    EXPECT_EQ(board->Ran(L"Level_9_MG_Final_Effect"), 0);
    Frame();
    EXPECT_EQ(board->Ran(L"Level_9_MG_Final_Effect"), 1);
    const std::vector<Point> solved = Layout();
    Wait(0.5f);
    ExpectLayout(solved);
    EXPECT_EQ(board->DragState(), Ball::kIdle);
    Run(L"a_skip");
    Frame();
    EXPECT_EQ(KeyCount(L"B9_MG"), 1);
    EXPECT_EQ(board->Ran(L"Level_9_MG_Final_Effect"), 1);
}

TEST_F(BallTrack, QueriesChangeNothingAndAReturnShowsTheStartOrTheSolvedBoard)
{
    const std::vector<Point> start = Layout();
    for (const wchar_t* name : {L"a_back_start", L"Level_9_MG_Start", L"Level_10_MG_Stop", L"a_skip"})
        EXPECT_EQ(board->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(board->Phase(), Ball::kOff);
    EXPECT_EQ(KeyCount(L"B9_MG"), 0);
    StartGame();
    DragTrack(0, -1);
    Run(L"Level_10_MG_Stop");
    EXPECT_EQ(board->Phase(), Ball::kOff);
    LeaveAndReturn();
    ExpectLayout(start);
    EXPECT_EQ(board->Phase(), Ball::kOff);
    // With the story's flag the balls lie in the goals; the game stays off and nothing is won.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"Level_9_MG_Complete", 1);
    LeaveAndReturn();
    Wait(0.2f);
    const char* goals[] = {"T_Prod_05", "T_Prod_03", "T_Prod_14", "T_Prod_17",
                           "T_Prod_16", "T_Prod_19", "T_Prod_02"};
    for (int k = 0; k < Ball::kBalls; ++k)
    {
        const std::string g = goals[k];
        const auto* goal = board->GetTriangleObject(std::wstring(g.begin(), g.end()).c_str());
        ASSERT_NE(goal, nullptr);
        ExpectNear(board->BallPosition(k), goal->GetPosition3D());
    }
    EXPECT_EQ(board->Phase(), Ball::kOff);
    EXPECT_EQ(board->Ran(L"Level_9_MG_Final_Effect"), 0);
}

TEST_F(BallTrack, TheFirstBallsHookDrawsEveryBallAndTheHoveredOnesHighlight)
{
    const auto count = [this] { return Draw().size(); };
    const std::size_t idle = count();
    StartGame();
    const Point b3 = board->BallPosition(2);
    MoveTo(b3.x + 2, b3.z + 2);
    Frame();
    EXPECT_TRUE(board->IsHovered(2));
    EXPECT_EQ(count(), idle + 1);
    MoveTo(480, 300);
    Frame();
    EXPECT_FALSE(board->IsHovered(2));
    EXPECT_EQ(count(), idle);
}

namespace
{
using BallTrackScenes = merrow::test::PuzzleFixture;
} // namespace

TEST_F(BallTrackScenes, AllPiecesMissingRunsAndNothingIsWonByInput)
{
    WriteScene("Level", "Back_9_MG", {{"S_Back", "T_Back", -480, -360}});
    auto& board = Open<Ball>("Level", "Back_9_MG.xml");
    Start();
    board.RunActionE(L"Level_9_MG_Start", ACTION_RUN_NORMAL, nullptr, -1);
    for (int i = 0; i < 60; ++i)
    {
        MoveTo(-470.0f + static_cast<float>(i), -350.0f);
        Button(i % 10 < 5);
        Frame(0.03f);
    }
    EXPECT_EQ(board.Ran(L"Level_9_MG_Final_Effect"), 0);
    board.RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
    Wait(1.0f);
    Draw();
    LeaveAndReturn();
    Wait(0.5f);
    Draw();
    EXPECT_EQ(KeyCount(L"B9_MG"), 1);
    EXPECT_EQ(board.Ran(L"Level_9_MG_Final_Effect"), 0);
}

TEST_F(BallTrackScenes, TheFactoryMakesTheClassForTheScene)
{
    std::unique_ptr<CBaseLevel> made(CreateLevelByFile(L"Back_9_MG.xml"));
    EXPECT_NE(dynamic_cast<Ball*>(made.get()), nullptr);
}
