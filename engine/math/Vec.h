/*
 * Small value types with componentwise arithmetic, on which the matrix and box types are built.
 * Components are public and start at zero. Compound operators and Normalize change the object and
 * return a reference to it for chaining; the other operators return new values.
 */
#pragma once
// qelmath vectors: plain aggregates; colours use x..w as r, g, b, a.

#include <cmath>

namespace qelmath
{
template <typename T> struct Vec2
{
    T x{}, y{};

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(T s) const { return {x * s, y * s}; }
    // The divisor is not tested: with floating-point components, zero gives infinities or NaN.
    Vec2 operator/(T s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { return *this = *this + o; }
    Vec2& operator-=(const Vec2& o) { return *this = *this - o; }
    Vec2& operator*=(T s) { return *this = *this * s; }
    // Exact, component by component, without a tolerance.
    bool operator==(const Vec2&) const = default;
    T Dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Enough for comparing distances, and it saves the square root.
    T LengthSq() const { return Dot(*this); }
    T Length() const { return std::sqrt(LengthSq()); }
    Vec2& Normalize()
    {
        T l = Length();
        // A zero vector has no direction and stays zero instead of becoming NaN, so the result is
        // not always of length 1.
        if (l > T(0))
            *this = *this / l;
        return *this;
    }
};

template <typename T> struct Vec3
{
    T x{}, y{}, z{};

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(T s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(T s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(T s) { return *this = *this * s; }
    Vec3& operator/=(T s) { return *this = *this / s; }
    bool operator==(const Vec3&) const = default;
    T Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // The order matters: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapping the two negates it.
    // Parallel vectors give zero.
    Vec3 Cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    T LengthSq() const { return Dot(*this); }
    T Length() const { return std::sqrt(LengthSq()); }
    Vec3& Normalize()
    {
        T l = Length();
        if (l > T(0))
            *this = *this / l;
        return *this;
    }
    Vec3 Normalized() const
    {
        Vec3 v = *this;
        // Normalize returns a reference to the local v; the by-value return type copies it before
        // v goes away.
        return v.Normalize();
    }
};

template <typename T> struct Vec4
{
    T x{}, y{}, z{}, w{};

    Vec4 operator+(const Vec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Vec4 operator-(const Vec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Vec4 operator*(T s) const { return {x * s, y * s, z * s, w * s}; }
    Vec4 operator/(T s) const { return {x / s, y / s, z / s, w / s}; }
    bool operator==(const Vec4&) const = default;
    // w counts like the other components, as a quaternion needs: (0, 0, 3, 4) has length 5 and
    // normalises to (0, 0, 0.6, 0.8).
    T Dot(const Vec4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    T LengthSq() const { return Dot(*this); }
    T Length() const { return std::sqrt(LengthSq()); }
    Vec4& Normalize()
    {
        T l = Length();
        if (l > T(0))
            *this = *this / l;
        return *this;
    }
};

// T is deduced from both arguments, so the scalar must have the component type: 2.0f * v compiles
// for a float vector, 2.0 * v does not.
template <typename T> inline Vec3<T> operator*(T s, const Vec3<T>& v) { return v * s; }
template <typename T> inline Vec2<T> operator*(T s, const Vec2<T>& v) { return v * s; }
} // namespace qelmath
