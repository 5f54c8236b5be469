/*
 * Projects a dragged piece onto a line, segment or box in x-z. Grab fixes the offset between
 * pointer and piece, and each Follow recomputes the piece from the pointer's current point, so
 * errors do not add up.
 */
#include "src/puzzles/kit/ConstrainedDrag.h"

#include "src/puzzles/kit/PuzzleInput.h"

#include <algorithm>
#include <cmath>

namespace
{
// Closer than this (scene units) the pointer counts as on the track: no warp every frame for float
// dust.
constexpr float kWarpSlack = 0.01f;
} // namespace

void CConstrainedDrag::SetLine(const Point& origin, const Point& direction)
{
    mKind = EKind::Line;
    mA = origin;
    // For a line mB holds a direction; for a segment it is the far end.
    mB = {direction.x, 0.0f, direction.z};
}

void CConstrainedDrag::SetSegment(const Point& a, const Point& b)
{
    mKind = EKind::Segment;
    mA = a;
    mB = b;
}

void CConstrainedDrag::SetBox(const Point& a, const Point& b)
{
    mKind = EKind::Box;
    // Sorted corners are required by std::clamp in Constrain.
    mA = {std::min(a.x, b.x), 0.0f, std::min(a.z, b.z)};
    mB = {std::max(a.x, b.x), 0.0f, std::max(a.z, b.z)};
}

void CConstrainedDrag::SetFree()
{
    mKind = EKind::Free;
}

CConstrainedDrag::Point CConstrainedDrag::Constrain(const Point& p) const
{
    switch (mKind)
    {
    case EKind::Free:
        return p;
    case EKind::Box:
        return {std::clamp(p.x, mA.x, mB.x), p.y, std::clamp(p.z, mA.z, mB.z)};
    case EKind::Line:
    case EKind::Segment:
        break;
    }
    const float dx = mKind == EKind::Line ? mB.x : mB.x - mA.x;
    const float dz = mKind == EKind::Line ? mB.z : mB.z - mA.z;
    const float len2 = dx * dx + dz * dz;
    if (len2 <= 0.0f)
        return {mA.x, p.y, mA.z};
    // The share of the way along the track: from (0, 0) to (10, 0), a point at (4, 3) gives 40 /
    // 100 = 0.4 and lands on (4, 0).
    float t = ((p.x - mA.x) * dx + (p.z - mA.z) * dz) / len2;
    if (mKind == EKind::Segment)
    {
        // The ends exactly, not a rounded mix of both.
        if (t <= 0.0f)
            return {mA.x, p.y, mA.z};
        if (t >= 1.0f)
            return {mB.x, p.y, mB.z};
    }
    return {mA.x + dx * t, p.y, mA.z + dz * t};
}

void CConstrainedDrag::Grab(const Point& cursor, const Point& piece)
{
    mPiece = Constrain(piece);
    // Measured from the constrained point, so an unmoved pointer leaves the piece where it is.
    mOffset = cursor - mPiece;
    mDragging = true;
    mHeld = false;
}

bool CConstrainedDrag::Follow(const Point& cursor)
{
    if (!mDragging)
        return false;
    const Point wanted = cursor - mOffset;
    mPiece = Constrain(wanted);
    const float hx = wanted.x - mPiece.x;
    const float hz = wanted.z - mPiece.z;
    mHeld = hx * hx + hz * hz > kWarpSlack * kWarpSlack;
    return mHeld;
}

void CConstrainedDrag::Follow(CPuzzleInput& input)
{
    if (Follow(input.Point()))
        input.WarpTo(WarpPoint());
}
