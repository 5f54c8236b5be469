/*
 * Runs a puzzle of seven balls on five crossing tracks, solved when each goal trigger has some
 * ball on it. PuzzleStep is the state machine: a press starts a drag, a short movement picks the
 * track, Follow then moves the balls of that track together, and LetGo starts a glide to the
 * nearest track points, during which presses are ignored. The win is tested only between drags.
 * Positions live in the ball models themselves; BackStart has to bind them and build the tracks
 * before play.
 */
#include "src/puzzles/Level_9_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
using Point = CLevel_9_MG::Point;

constexpr const wchar_t* kKey = L"B9_MG";
constexpr const wchar_t* kAnchor = L"S_Fishka_01";

struct STrackTable
{
    bool closed;
    std::vector<std::pair<float, float>> points;
};
// Points are (x, z) in their order along the track. Where two tracks cross, their points are close
// but not equal, as (5, 160) on track 0 and (5, 165) on track 4, so a ball changing tracks has to
// be set onto the new one's own point. The end points of the open tracks lie farther from the
// origin than their neighbours; the end tests of SSpline depend on that.
const STrackTable kTrackTable[CLevel_9_MG::kTracks] = {
    {false, {{5, 345}, {5, 260}, {5, 160}, {5, 60}, {5, -40}, {5, -135}, {5, -225}}},
    {false, {{254, 186}, {183, 151}, {101, 105}, {4, 54}, {-91, 10}, {-176, -34}, {-253, -76}}},
    {false, {{254, -72}, {186, -33}, {101, 10}, {5, 54}, {-94, 110}, {-179, 145}, {-258, 180}}},
    {true, {{5, 264}, {184, 152}, {187, -34}, {5, -142}, {-177, -35}, {-179, 144}}},
    {true, {{5, 165}, {102, 106}, {102, 11}, {6, -49}, {-91, 10}, {-94, 110}}},
};

struct SCrossingTable
{
    const wchar_t* hit;
    std::vector<int> tracks;
};
const SCrossingTable kCrossingTable[CLevel_9_MG::kCrossings] = {
    {L"T_Prod_05", {0, 1, 2}}, {L"T_Prod_07", {0, 4}}, {L"T_Prod_08", {1, 4}}, {L"T_Prod_11", {2, 4}},
    {L"T_Prod_09", {0, 4}},    {L"T_Prod_12", {1, 4}}, {L"T_Prod_10", {2, 4}}, {L"T_Prod_03", {0, 3}},
    {L"T_Prod_14", {1, 3}},    {L"T_Prod_17", {2, 3}}, {L"T_Prod_16", {0, 3}}, {L"T_Prod_19", {1, 3}},
    {L"T_Prod_02", {2, 3}},
};
const wchar_t* const kGoalTable[CLevel_9_MG::kGoals] = {
    L"T_Prod_05", L"T_Prod_03", L"T_Prod_14", L"T_Prod_17", L"T_Prod_16", L"T_Prod_19", L"T_Prod_02"};
// Where each ball starts: (track, point).
const std::pair<int, int> kStartLayout[CLevel_9_MG::kBalls] = {{0, 1}, {1, 1}, {2, 0}, {0, 6},
                                                               {0, 4}, {1, 5}, {2, 5}};

float Distance(const Point& a, const Point& b)
{
    return (a - b).Length();
}

Point Lerp(const Point& a, const Point& b, float t)
{
    return a + (b - a) * t;
}

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

void CLevel_9_MG::SSpline::Clear()
{
    mPoints.clear();
    mClosed = false;
}

// An index outside the track is legal: a closed track wraps it (-1 of six points gives 5), an open
// one holds it at the nearer end (7 of seven gives 6). Follow needs this for balls pushed beyond
// an end.
CLevel_9_MG::Point CLevel_9_MG::SSpline::PointAt(int i) const
{
    const int n = Count();
    if (n == 0)
        return {0.0f, 0.0f, 0.0f};
    if (mClosed)
        i = ((i % n) + n) % n;
    else
        i = std::clamp(i, 0, n - 1);
    return mPoints[static_cast<std::size_t>(i)];
}

// Wraps on open tracks as well, so the last point's successor is the first. SegmentStart does not
// return the last index of an open track, which keeps its callers from joining the two ends.
int CLevel_9_MG::SSpline::Next(int i) const
{
    return Count() > 0 ? (((i + 1) % Count()) + Count()) % Count() : 0;
}

int CLevel_9_MG::SSpline::Prev(int i) const
{
    return Count() > 0 ? (((i - 1) % Count()) + Count()) % Count() : 0;
}

int CLevel_9_MG::SSpline::NearestIndex(const Point& p) const
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < Count(); ++i)
    {
        const float d = Distance(mPoints[static_cast<std::size_t>(i)], p);
        if (best < 0 || d < bestDistance)
        {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The segment is the one between the nearest point and the closer of its two neighbours. For (5,
// 200) on track 0 the nearest point is 2 at z 160; point 1 at z 260 is closer than point 3, so the
// result is 1.
int CLevel_9_MG::SSpline::SegmentStart(const Point& p) const
{
    const int n = NearestIndex(p);
    if (n < 0 || Count() < 2)
        return 0;
    if (!mClosed && n == Count() - 1)
        return n - 1;
    // The first point of an open track has no segment before it (the wrapped index would join the
    // two ends).
    if (!mClosed && n == 0)
        return 0;
    return Distance(PointAt(Next(n)), p) <= Distance(PointAt(Prev(n)), p) ? n : Prev(n);
}

CLevel_9_MG::Point CLevel_9_MG::SSpline::Projection(const Point& p) const
{
    if (Count() < 2)
        return PointAt(0);
    const int a = SegmentStart(p);
    const Point A = PointAt(a), B = PointAt(Next(a));
    const Point d{B.x - A.x, 0.0f, B.z - A.z};
    const float lengthSq = d.x * d.x + d.z * d.z;
    if (lengthSq <= 0.0f)
        return A;
    // t is left unlimited, so q can lie beyond the segment. On an end segment, a q farther from
    // the origin than both ends is put on the outer end. The length checks then cut the remaining
    // overshoot: with t = 1.2, q is farther from A than the segment is long and becomes B.
    const float t = ((p.x - A.x) * d.x + (p.z - A.z) * d.z) / lengthSq;
    Point q{A.x + d.x * t, 0.0f, A.z + d.z * t};
    const Point origin{0.0f, 0.0f, 0.0f};
    if (IsEndSegment(a) && Distance(q, origin) > Distance(A, origin) &&
        Distance(q, origin) > Distance(B, origin))
        q = Distance(A, origin) > Distance(B, origin) ? A : B;
    const float length = Distance(A, B);
    if (length < Distance(A, q))
        q = B;
    else if (length < Distance(B, q))
        q = A;
    return q;
}

// Reports a position at or beyond an open track's end and moves p onto that end. Equality has to
// count: Follow passes a projection already held at the end, as (5, 345) on track 0, and that must
// still block the drag.
bool CLevel_9_MG::SSpline::PastTheEnd(Point& p) const
{
    if (mClosed || Count() < 2)
        return false;
    const int a = SegmentStart(p);
    if (!IsEndSegment(a))
        return false;
    const Point origin{0.0f, 0.0f, 0.0f};
    const Point A = PointAt(a), B = PointAt(a + 1);
    const float r = Distance(p, origin), ra = Distance(A, origin), rb = Distance(B, origin);
    if (r < ra || r < rb)
        return false;
    p = ra >= rb ? A : B;
    return true;
}

float CLevel_9_MG::SSpline::Fraction(const Point& p) const
{
    const int a = SegmentStart(p);
    const float length = Distance(PointAt(a), PointAt(Next(a)));
    return length > 0.0f ? Distance(PointAt(a), p) / length : 0.0f;
}

// Measures how far along the track p is from the nearest track point, which ChooseTrack uses as a
// score. With the target at (5, 180), track 0 gives 20 from its point at z 160, while track 4
// turns away at (5, 165) and the projection stops on that point, giving 0.
float CLevel_9_MG::SSpline::ProjectionDistance(const Point& p) const
{
    return Distance(Projection(p), PointAt(NearestIndex(p)));
}

CLevel_9_MG::SSpline CLevel_9_MG::MakeTrack(int track)
{
    SSpline spline;
    const STrackTable& t = kTrackTable[Index(track, kTracks)];
    for (const auto& [x, z] : t.points)
        spline.AddPoint({x, 0.0f, z});
    spline.SetClosed(t.closed);
    return spline;
}

CLevel_9_MG::CLevel_9_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"Level_9_MG_Start", [this] { mPhase = kOn; });
    mActions.Add(L"Level_10_MG_Stop", [this] { mPhase = kOff; });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

void CLevel_9_MG::BackStart()
{
    SetObjectHook(kAnchor, 1);
    mPhase = kOff;
    mFinalEffect = 0;
    mDragState = kIdle;
    mDragged = -1;
    mTrackChosen = 0;
    mGlide = 0.0f;
    mGrabPoint = mGrabOffset = {0.0f, 0.0f, 0.0f};
    for (int t = 0; t < kTracks; ++t)
        mTracks[Index(t, kTracks)] = MakeTrack(t);
    for (int c = 0; c < kCrossings; ++c)
    {
        SCrossing& crossing = mCrossings[Index(c, kCrossings)];
        crossing.hit.Bind(*this, kCrossingTable[c].hit);
        crossing.tracks = kCrossingTable[c].tracks;
    }
    for (int g = 0; g < kGoals; ++g)
        mGoals[Index(g, kGoals)].Bind(*this, kGoalTable[g]);
    for (int k = 0; k < kBalls; ++k)
    {
        SFishka& ball = mBalls[Index(k, kBalls)];
        ball = SFishka{};
        const std::wstring model = Numbered(L"S_Fishka_%.2d", k + 1);
        const std::wstring highlight = Numbered(L"A_Podsvetka_%.2d", k + 1);
        ball.model.Bind(*this, model.c_str());
        ball.highlight.Bind(*this, highlight.c_str());
        ball.hit.Bind(*this, Numbered(L"T_Podsvetka_%.2d", k + 1).c_str());
        // The balls are drawn by the first ball's hook only.
        if (k > 0)
            SetEntryVisible(model.c_str(), 0);
        SetEntryVisible(highlight.c_str(), 0);
    }
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"Level_9_MG_Complete") == 1)
        PlaceOnGoals();
    else
        for (int k = 0; k < kBalls; ++k)
        {
            const auto [track, point] = kStartLayout[k];
            mBalls[Index(k, kBalls)].track = track;
            SetBallPosition(k, mTracks[Index(track, kTracks)].PointAt(point));
        }
    for (SFishka& ball : mBalls)
        ball.last = ball.glideStart = ball.glideTarget =
            BallPosition(static_cast<int>(&ball - mBalls.data()));
}

void CLevel_9_MG::Skip()
{
    RegisterCompletedMiniGame(kKey);
    // A drag or glide still running would move the placed balls back toward its own targets.
    mDragState = kIdle;
    mDragged = -1;
    mTrackChosen = 0;
    mGlide = 0.0f;
    mGrabOffset = {0.0f, 0.0f, 0.0f};
    PlaceOnGoals();
    // With the balls on the goals this sets kSolved, and UpdatePuzzle then runs the final effect.
    WinTest();
}

void CLevel_9_MG::PlaceOnGoals()
{
    for (int k = 0; k < kBalls; ++k)
        if (const qelgame::CTriangleObject3D* goal = mGoals[Index(k, kGoals)].Trigger(*this))
            SetBallPosition(k, goal->GetPosition3D());
}

CLevel_9_MG::Point CLevel_9_MG::BallPosition(int ball) const
{
    const qelgame::CBaseGeometryObject* model = mBalls[Index(ball, kBalls)].model.Object(*this);
    return model ? model->GetPosition3D() : Point{0.0f, 0.0f, 0.0f};
}

// The hit trigger has to move with the model, since picking tests the trigger while BallPosition
// reads the model.
void CLevel_9_MG::SetBallPosition(int ball, const Point& p)
{
    const SFishka& b = mBalls[Index(ball, kBalls)];
    for (const CEntryRef* ref : {&b.model, &b.highlight})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetPosition3D(p);
    if (qelgame::CTriangleObject3D* hit = b.hit.Trigger(*this))
        hit->SetPosition3D(p);
}

bool CLevel_9_MG::Picks(const CEntryRef& hit, const Point& p) const
{
    qelgame::CTriangleObject3D* trigger = hit.Trigger(*this);
    float h = 0.0f;
    return trigger && trigger->PickOrthoPointY(p, h) != 0;
}

bool CLevel_9_MG::HitsBall(int ball, const Point& p) const
{
    return Picks(mBalls[Index(ball, kBalls)].hit, p);
}

// Any ball may hold any goal, and a goal without its trigger makes the test fail. Success also
// registers the game as completed and leaves kOn, which ends the calls of PuzzleStep.
bool CLevel_9_MG::WinTest()
{
    for (const CEntryRef& goal : mGoals)
    {
        if (!goal.Trigger(*this))
            return false;
        bool held = false;
        for (int k = 0; k < kBalls && !held; ++k)
            held = Picks(goal, BallPosition(k));
        if (!held)
            return false;
    }
    RegisterCompletedMiniGame(kKey);
    mPhase = kSolved;
    // PuzzleStep, which refreshes hover, no longer runs in this phase, so a highlight left on
    // would stay drawn.
    for (SFishka& ball : mBalls)
        ball.hover = 0;
    return true;
}

void CLevel_9_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (cursor && mPhase == kOn)
        PuzzleStep(dt, cursor);
    if (mPhase == kSolved && !mFinalEffect)
    {
        mFinalEffect = 1;
        RunSceneAction(L"Level_9_MG_Final_Effect");
    }
}

void CLevel_9_MG::PuzzleStep(float dt, qelgame::CMouseCursor* cursor)
{
    CPuzzleInput input(cursor);
    const Point c = input.Point();
    bool hovered = false;
    for (int k = 0; k < kBalls; ++k)
    {
        SFishka& ball = mBalls[Index(k, kBalls)];
        ball.hover = ball.clickable && HitsBall(k, c) ? 1 : 0;
        hovered = hovered || ball.hover;
    }
    if (hovered || mDragState == kDragging)
        input.ShowUsable();
    // A glide moves each ball on the dragged ball's track from glideStart to glideTarget. Limiting
    // mGlide to 1 keeps a long frame from carrying them past the target; the return leaves the win
    // test to a later frame, when they are at rest.
    if (mDragState == kGliding)
    {
        mGlide += kGlideSpeed * dt;
        if (mGlide > 1.0f)
        {
            mGlide = 1.0f;
            mDragState = kIdle;
        }
        const int track = mBalls[Index(mDragged, kBalls)].track;
        for (int k = 0; k < kBalls; ++k)
        {
            const SFishka& ball = mBalls[Index(k, kBalls)];
            if (ball.track == track)
                SetBallPosition(k, Lerp(ball.glideStart, ball.glideTarget, mGlide));
        }
        return;
    }
    if (mDragState == kIdle && WinTest())
        return;
    const bool pressed = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentDown);
    const bool released = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp);
    if (pressed)
        for (int k = 0; k < kBalls; ++k)
            if (HitsBall(k, c))
            {
                mDragged = k;
                mDragState = kDragging;
                mTrackChosen = 0;
                mGrabPoint = c;
                // The gap between pointer and ball is kept, so the ball does not jump on the grab:
                // pressing at (8, 262) on a ball at (5, 260) stores (3, 2).
                mGrabOffset = c - BallPosition(k);
            }
    if (mDragState != kDragging)
        return;
    if (!mTrackChosen)
    {
        if (released)
        {
            mDragState = kIdle;
            return;
        }
        if (Distance(c, mGrabPoint) <= kTrackChoiceDistance)
            return;
        ChooseTrack(c);
    }
    if (released)
        LetGo();
    else
        Follow(c, input);
}

// The order of the three steps matters: score the candidate tracks, take the balls on the chosen
// track's crossings onto it, then measure the offsets. Offsets are whole point counts, so the
// balls have to be on the track's own points first.
void CLevel_9_MG::ChooseTrack(const Point& cursor)
{
    SFishka& dragged = mBalls[Index(mDragged, kBalls)];
    const Point target = cursor - mGrabOffset;
    float best = -1.0f;
    // The track the pointer has moved along the most, among those through the crossing grabbed at; a
    // ball grabbed off every crossing (at a track's end) stays on its own.
    for (const SCrossing& crossing : mCrossings)
        if (Picks(crossing.hit, mGrabPoint))
            for (int t : crossing.tracks)
            {
                const float score = mTracks[Index(t, kTracks)].ProjectionDistance(target);
                if (score > best)
                {
                    best = score;
                    dragged.track = t;
                }
            }
    const int track = dragged.track;
    const SSpline& line = mTracks[Index(track, kTracks)];
    for (const SCrossing& crossing : mCrossings)
    {
        if (std::find(crossing.tracks.begin(), crossing.tracks.end(), track) == crossing.tracks.end())
            continue;
        for (int k = 0; k < kBalls; ++k)
        {
            const Point at = BallPosition(k);
            if (!Picks(crossing.hit, at))
                continue;
            mBalls[Index(k, kBalls)].track = track;
            SetBallPosition(k, line.PointAt(line.NearestIndex(at)));
        }
    }
    const int base = line.NearestIndex(BallPosition(mDragged));
    for (int k = 0; k < kBalls; ++k)
    {
        SFishka& ball = mBalls[Index(k, kBalls)];
        // With the dragged ball at point 4 of track 0, a ball at point 1 gets -3 and one at point
        // 6 gets 2. On a closed track of six points, -4 wraps in PointAt to the same place as 2.
        ball.offset = line.NearestIndex(BallPosition(k)) - base;
        ball.last = BallPosition(k);
    }
    mTrackChosen = 1;
}

void CLevel_9_MG::Follow(const Point& cursor, CPuzzleInput& input)
{
    SFishka& dragged = mBalls[Index(mDragged, kBalls)];
    const SSpline& line = mTracks[Index(dragged.track, kTracks)];
    Point p = line.Projection(cursor - mGrabOffset);
    bool blocked = line.PastTheEnd(p);
    const float f = std::min(line.Fraction(p), 1.0f);
    const int s = line.SegmentStart(p);
    // The other balls take the dragged ball's segment plus their offset, at the same fraction.
    // Dragging from z -40 to 0 on track 0 gives s = 3 and f = 0.6, so a ball with offset -3 lies
    // between points 0 and 1 at z 294.
    for (int k = 0; k < kBalls; ++k)
    {
        SFishka& ball = mBalls[Index(k, kBalls)];
        if (k == mDragged || ball.track != dragged.track)
            continue;
        ball.last = BallPosition(k);
        const int i = s + ball.offset;
        Point q = Lerp(line.PointAt(i), line.PointAt(i + 1), f);
        SetBallPosition(k, q);
        // A ball at the end of an open track blocks the whole row: offset 2 with s = 4 asks for
        // points 6 and 7, and seven points end at 6.
        if (!line.IsValidIndex(i) || !line.IsValidIndex(i + 1) || line.PastTheEnd(q))
            blocked = true;
    }
    // The pointer is held on the track; where the desktop refuses the warp, the next frame projects
    // the real pointer again, so the ball still follows the hand along the track.
    input.WarpTo(p + mGrabOffset);
    // The position is saved before this frame's move, as for the other balls, so LetGo can undo a
    // blocked step for the whole row.
    dragged.last = BallPosition(mDragged);
    SetBallPosition(mDragged, p);
    if (blocked)
        LetGo();
}

// Sets the row back to its last positions and starts each ball toward the nearest point of the
// track, as from (5, 0) to (5, -40) on track 0. mDragged is kept, because the glide in PuzzleStep
// reads the track from it.
void CLevel_9_MG::LetGo()
{
    CPuzzleSound::Play(L"09_Otpuskaem_shar");
    mGlide = 0.0f;
    mDragState = kGliding;
    mGrabOffset = {0.0f, 0.0f, 0.0f};
    const int track = mBalls[Index(mDragged, kBalls)].track;
    const SSpline& line = mTracks[Index(track, kTracks)];
    for (int k = 0; k < kBalls; ++k)
    {
        SFishka& ball = mBalls[Index(k, kBalls)];
        if (ball.track != track)
            continue;
        SetBallPosition(k, ball.last);
        ball.glideStart = ball.last;
        ball.glideTarget = line.PointAt(line.NearestIndex(ball.last));
    }
}

int CLevel_9_MG::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kAnchor) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // The anchor is the first ball's model: the ball pass draws it with the others.
    for (const SFishka& ball : mBalls)
    {
        auto* model = ball.model.Get<qelgame::CStaticObject3D>(*this);
        if (!model)
            continue;
        model->Render();
        // BackStart hid the highlight's own entry, so a hovered ball's highlight has to be drawn
        // here.
        if (!ball.hover)
            continue;
        if (qelgame::CBaseGeometryObject* highlight = ball.highlight.Object(*this))
            highlight->Render();
        else
            model->RenderAsOverlay(0.5f);
    }
    return 1;
}
