#pragma once
// The ball track of Back_9_MG: seven balls on five crossing tracks (three open lines through the
// centre, two closed rings). Dragging a ball along a track slides every ball on that track with it,
// each keeping its distance in track points; balls lying on a crossing of the track join the line. A
// ball let go glides to its nearest track point. Solved when each of the seven goal crossings holds a
// ball. Nothing is saved: the story flag "Level_9_MG_Complete" shows the solved layout on a later visit.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <string>
#include <vector>

class CLevel_9_MG : public TScriptedScene<CBaseLevel>
{
public:
    using Point = qelmath::Vec3<float>;

    // A track: points in x-z (y = 0), open or closed. Indices on an open track are clamped to its
    // ends, on a closed one they wrap.
    class SSpline
    {
    public:
        void Clear();
        void AddPoint(const Point& p) { mPoints.push_back(p); }
        int Count() const { return static_cast<int>(mPoints.size()); }
        // Open: below 0 the first point, at or past the count the last; closed: wrapped; no points:
        // the origin.
        Point PointAt(int i) const;
        bool IsValidIndex(int i) const { return mClosed || (i >= 0 && i < Count()); }
        // The point projected onto its segment (SegmentStart), kept within the segment and, at the
        // ends of an open track, not beyond the outer end.
        Point Projection(const Point& p) const;
        // On the first or last segment of an open track: a point at least as far from the scene
        // origin as both segment ends is moved onto the farther end, and the answer is true.
        bool PastTheEnd(Point& p) const;
        // |A - p| / |A - B| along the point's segment A..B.
        float Fraction(const Point& p) const;
        // The nearest point (Euclidean); -1 for an empty track.
        int NearestIndex(const Point& p) const;
        // The start of the segment the point lies along.
        int SegmentStart(const Point& p) const;
        // How far the point's projection lies from the nearest track point (how well a drag follows
        // this track).
        float ProjectionDistance(const Point& p) const;
        void SetClosed(bool closed) { mClosed = closed; }
        bool IsClosed() const { return mClosed; }
        int Next(int i) const;
        int Prev(int i) const;

    private:
        bool IsEndSegment(int start) const { return !mClosed && (start == 0 || start == Count() - 2); }
        std::vector<Point> mPoints;
        bool mClosed = false;
    };

    static constexpr int kTracks = 5;
    static constexpr int kBalls = 7;
    static constexpr int kCrossings = 13;
    static constexpr int kGoals = 7;
    static constexpr float kTrackChoiceDistance = 25.0f;
    static constexpr float kGlideSpeed = 5.0f;
    // The five tracks as the scene lays them out.
    static SSpline MakeTrack(int track);

    enum EPhase
    {
        kOff = 0,
        kOn = 1,
        kSolved = 4,
    };
    enum EDrag
    {
        kIdle = 0,
        kDragging = 2,
        kGliding = 3,
    };

    CLevel_9_MG();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int Phase() const { return mPhase; }
    int DragState() const { return mDragState; }
    int Dragged() const { return mDragged; }
    int BallTrack(int ball) const { return mBalls[Index(ball, kBalls)].track; }
    Point BallPosition(int ball) const;
    bool IsHovered(int ball) const { return mBalls[Index(ball, kBalls)].hover != 0; }
    const SSpline& Track(int track) const { return mTracks[Index(track, kTracks)]; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SFishka
    {
        CEntryRef model;
        CEntryRef highlight;
        CEntryRef hit;
        int hover = 0;
        int clickable = 1;
        int track = 0;
        int offset = 0;
        Point last{};
        Point glideStart{};
        Point glideTarget{};
    };
    struct SCrossing
    {
        CEntryRef hit;
        std::vector<int> tracks;
    };

    static std::size_t Index(int i, int n) { return static_cast<std::size_t>(i < 0 || i >= n ? 0 : i); }
    void BackStart();
    void Skip();
    void PlaceOnGoals();
    void SetBallPosition(int ball, const Point& p);
    bool HitsBall(int ball, const Point& p) const;
    bool Picks(const CEntryRef& hit, const Point& p) const;
    bool WinTest();
    void PuzzleStep(float dt, qelgame::CMouseCursor* cursor);
    void ChooseTrack(const Point& cursor);
    void Follow(const Point& cursor, class CPuzzleInput& input);
    void LetGo();

    std::array<SSpline, kTracks> mTracks;
    std::array<SCrossing, kCrossings> mCrossings;
    std::array<CEntryRef, kGoals> mGoals;
    std::array<SFishka, kBalls> mBalls;
    int mPhase = kOff;
    int mFinalEffect = 0;
    int mDragState = kIdle;
    int mDragged = -1;
    int mTrackChosen = 0;
    float mGlide = 0.0f;
    Point mGrabPoint{};
    Point mGrabOffset{};
};
