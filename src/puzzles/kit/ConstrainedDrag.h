#pragma once
// A piece dragged on a constraint in the scene's x-z plane: along a line, along a segment or within
// a box. The piece keeps its own position: each frame it goes to the constraint's point nearest to
// (cursor - grab offset), and the pointer is asked back to piece + offset so it stays on the track.
// Nothing assumes the warp happened: a desktop that refuses it leaves the pointer off the track, and
// the piece still follows only what the pointer's real point allows (it does not move while the
// pointer is beyond an end, and no motion is counted twice).

#include "engine/math/Vec.h"

class CPuzzleInput;

class CConstrainedDrag
{
public:
    using Point = qelmath::Vec3<float>;

    // The line through the origin along the direction (x and z; a zero direction holds the piece on
    // the origin).
    void SetLine(const Point& origin, const Point& direction);
    void SetSegment(const Point& a, const Point& b);
    // The box between two corners (x and z, either order).
    void SetBox(const Point& a, const Point& b);
    // No constraint: the piece follows the pointer.
    void SetFree();

    // The constraint's point nearest to p in x-z; y is kept.
    Point Constrain(const Point& p) const;

    // Takes hold of the piece at its point (put onto the constraint) with the pointer at cursor.
    void Grab(const Point& cursor, const Point& piece);
    // Moves the piece after the pointer; true when the pointer is off piece + offset and should be
    // warped there (WarpPoint). Nothing while not dragging.
    bool Follow(const Point& cursor);
    // Follow, then the warp through the input (the frame's cursor point answers it at once).
    void Follow(CPuzzleInput& input);
    void Release() { mDragging = false; }

    bool IsDragging() const { return mDragging; }
    const Point& Piece() const { return mPiece; }
    const Point& Offset() const { return mOffset; }
    Point WarpPoint() const { return mPiece + mOffset; }
    // The last Follow wanted the piece off the constraint (held at an end or a wall).
    bool IsHeld() const { return mHeld; }

private:
    enum class EKind
    {
        Free,
        Line,
        Segment,
        Box,
    };
    EKind mKind = EKind::Free;
    Point mA{};
    Point mB{};
    Point mPiece{};
    Point mOffset{};
    bool mDragging = false;
    bool mHeld = false;
};
