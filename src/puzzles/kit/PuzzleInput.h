#pragma once
// How puzzles read the mouse: the cursor's scene-space point, the orthographic pick of a hit model,
// the left and right button edges, and the cursor look over a usable piece. Everything goes through
// the process-wide core; without one (or without a cursor) nothing is hit and nothing is pressed.

#include "engine/math/Vec.h"

namespace qelgame
{
class CMouseCursor;
class CTriangleObject3D;
} // namespace qelgame

class CPuzzleInput
{
public:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kWentDown = 1;
    static constexpr int kHeld = 2;
    static constexpr int kWentUp = 4;

    // The frame's cursor; null leaves the point at the origin and the pointer outside every piece.
    explicit CPuzzleInput(qelgame::CMouseCursor* cursor);

    const qelmath::Vec3<float>& Point() const { return mPoint; }
    bool HasCursor() const { return mCursor != nullptr; }
    // The hit model answers the orthographic pick at the cursor point (a null model never does).
    bool IsOver(qelgame::CTriangleObject3D* trigger) const;
    bool IsButton(int button, int mode) const;
    // A left click: the button went down this frame.
    bool Clicked() const { return IsButton(kLeft, kWentDown); }
    // The "cur_click" look (or another by name) for this frame.
    void ShowUsable(const wchar_t* look = L"cur_click") const;
    // Moves the pointer to a scene point (drags that hold the pointer on a track).
    void WarpTo(const qelmath::Vec3<float>& point);

private:
    qelgame::CMouseCursor* mCursor;
    qelmath::Vec3<float> mPoint{0.0f, 0.0f, 0.0f};
};
