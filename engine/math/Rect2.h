#pragma once
// A rectangle by its corners with cached width and height and two scale members.

namespace qelmath
{
template <typename T> struct Rect2
{
    T x1{}, y1{}, x2{}, y2{};
    T w{}, h{};
    T sx{1}, sy{1};

    static Rect2 FromCorners(T ax1, T ay1, T ax2, T ay2)
    {
        Rect2 r;
        r.x1 = ax1;
        r.y1 = ay1;
        r.x2 = ax2;
        r.y2 = ay2;
        r.w = ax2 - ax1;
        r.h = ay2 - ay1;
        return r;
    }
    // Bounds included.
    bool Contains(T x, T y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
} // namespace qelmath
