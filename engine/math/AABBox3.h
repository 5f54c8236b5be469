/*
 * Grows a box from points or other boxes and carries it through a matrix. The default corners are
 * inverted limits, so the first point given to Extend becomes both corners.
 */
#pragma once
// Axis-aligned box; an empty box has min > max.

#include "engine/math/Mat4.h"

#include <algorithm>
#include <limits>

namespace qelmath
{
template <typename T> struct AABBox3
{
    Vec3<T> min{std::numeric_limits<T>::max(), std::numeric_limits<T>::max(), std::numeric_limits<T>::max()};
    Vec3<T> max{std::numeric_limits<T>::lowest(), std::numeric_limits<T>::lowest(),
                std::numeric_limits<T>::lowest()};

    // Strict comparisons: a box around a single point has min equal to max and is not empty.
    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void Extend(const Vec3<T>& p)
    {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void Extend(const AABBox3& b)
    {
        // The inverted corners of an empty box would otherwise stretch this one to the limits of
        // T.
        if (!b.IsEmpty())
        {
            Extend(b.min);
            Extend(b.max);
        }
    }
    Vec3<T> Center() const { return (min + max) * T(0.5); }
    Vec3<T> Size() const { return max - min; }
    // The box of the eight transformed corners.
    AABBox3 Transform(const Mat4<T>& m) const
    {
        AABBox3 r;
        if (IsEmpty())
            return r;
        for (int i = 0; i < 8; ++i)
        {
            // Bits 0, 1 and 2 of i pick max for x, y and z: i = 5 gives (max.x, min.y, max.z).
            Vec3<T> c{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
            r.Extend(m.TransformPoint(c));
        }
        return r;
    }
};
} // namespace qelmath
