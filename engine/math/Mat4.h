/*
 * Builds, multiplies, inverts and applies 4x4 matrices. Since vectors stand on the left, a chain
 * of products is written from the innermost step outwards, such as a child's local matrix times
 * its parent's. The factories start from Identity and overwrite just the cells they need. Points,
 * directions and four-component vectors each have their own transform method, and these differ in
 * how they treat w.
 */
#pragma once
// Row-vector 4x4 matrices (v' = v * M), translation in the last row; a*b applies a first.

#include "engine/math/Vec.h"

#include <cmath>

namespace qelmath
{
template <typename T> struct Mat4
{
    // Indexed as row, then column. A default matrix is all zeros, not the identity.
    T m[4][4]{};

    static Mat4 Identity()
    {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            r.m[i][i] = T(1);
        return r;
    }
    // The last row is added to a point: (1, 2, 3) through Translation of (10, 0, 0) gives x = 1 +
    // 10 = 11.
    static Mat4 Translation(const Vec3<T>& v)
    {
        Mat4 r = Identity();
        r.m[3][0] = v.x;
        r.m[3][1] = v.y;
        r.m[3][2] = v.z;
        return r;
    }
    // A zero factor makes the matrix singular, so Inverse would answer with the identity.
    static Mat4 Scale(const Vec3<T>& v)
    {
        Mat4 r = Identity();
        r.m[0][0] = v.x;
        r.m[1][1] = v.y;
        r.m[2][2] = v.z;
        return r;
    }
    // Row 1 is the image of the Y axis, (0, cos a, sin a), so a positive angle turns +Y towards
    // +Z.
    static Mat4 RotationX(T a)
    {
        Mat4 r = Identity();
        T c = std::cos(a), s = std::sin(a);
        r.m[1][1] = c;
        r.m[1][2] = s;
        r.m[2][1] = -s;
        r.m[2][2] = c;
        return r;
    }
    // Rows (cos a, 0, sin a), (0, 1, 0), (-sin a, 0, cos a).
    static Mat4 RotationY(T a)
    {
        Mat4 r = Identity();
        T c = std::cos(a), s = std::sin(a);
        // A positive angle turns +X towards +Z, the same sense as RotateVectorY in MathUtil.h.
        // Code that mixes the two relies on these signs agreeing.
        r.m[0][0] = c;
        r.m[0][2] = s;
        r.m[2][0] = -s;
        r.m[2][2] = c;
        return r;
    }
    // A positive angle turns +X towards +Y: with a quarter turn (1, 0, 0) goes to (0, 1, 0), up to
    // rounding.
    static Mat4 RotationZ(T a)
    {
        Mat4 r = Identity();
        T c = std::cos(a), s = std::sin(a);
        r.m[0][0] = c;
        r.m[0][1] = s;
        r.m[1][0] = -s;
        r.m[1][1] = c;
        return r;
    }
    // The rotation of the unit quaternion (x, y, z, w); the quaternion is used as given, not normalised.
    static Mat4 RotationQuat(T x, T y, T z, T w)
    {
        // Check of the signs: (0, 0, sin(a/2), cos(a/2)) gives m[0][1] = 2 sin(a/2) cos(a/2) = sin
        // a, as in RotationZ(a). Four zeros give the identity.
        Mat4 r = Identity();
        // Rows are the images of the axes (the transpose of the column-vector rotation matrix).
        r.m[0][0] = 1 - 2 * (y * y + z * z);
        r.m[0][1] = 2 * (x * y + z * w);
        r.m[0][2] = 2 * (x * z - y * w);
        r.m[1][0] = 2 * (x * y - z * w);
        r.m[1][1] = 1 - 2 * (x * x + z * z);
        r.m[1][2] = 2 * (y * z + x * w);
        r.m[2][0] = 2 * (x * z + y * w);
        r.m[2][1] = 2 * (y * z - x * w);
        r.m[2][2] = 1 - 2 * (x * x + y * y);
        return r;
    }
    // Cell (i, j) is row i of this matrix times column j of o. The result is built in a separate
    // matrix, so operator*= can assign it to its own left operand, and m *= m works too.
    Mat4 operator*(const Mat4& o) const
    {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
            {
                T s = T(0);
                for (int k = 0; k < 4; ++k)
                    s += m[i][k] * o.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }
    Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
    // Exact comparison without a tolerance; a matrix holding a NaN is not equal even to itself.
    bool operator==(const Mat4& o) const
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (m[i][j] != o.m[i][j])
                    return false;
        return true;
    }

    // For a pure rotation this is also the inverse, at far less cost than Inverse.
    Mat4 Transpose() const
    {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[j][i];
        return r;
    }

    // General inverse by cofactors; a singular matrix gives the identity.
    Mat4 Inverse() const
    {
        // Views the matrix as 16 values, row after row: a[4 * row + column]. The cofactors go into
        // inv already transposed, so inv[4], row 1 and column 0 of the result, is the cofactor of
        // a[1].
        const T* a = &m[0][0];
        T inv[16];
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
                 a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
                 a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
                 a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
                  a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
                 a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
                 a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
                 a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
                  a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
                 a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
                 a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
                  a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
                  a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
                 a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
                 a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
                  a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
                  a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Expands along the first row, reusing the cofactors. For Scale of (2, 4, 5), inv[0] = 4 *
        // 5 * 1 = 20 and det = 2 * 20 = 40, so the first cell becomes 20 / 40 = 0.5.
        T det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        // The finite test also catches overflow and NaN input. The caller gets no sign that the
        // identity is a fallback.
        if (det == T(0) || !std::isfinite(det))
            return Identity();
        Mat4 r;
        T* out = &r.m[0][0];
        for (int i = 0; i < 16; ++i)
            out[i] = inv[i] / det;
        return r;
    }

    // v * M with w = 1, divided by the resulting w when it is neither 0 nor 1.
    Vec3<T> TransformPoint(const Vec3<T>& v) const
    {
        T x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
        T y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
        T z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
        T w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
        // A last column of (0, 0, 0, 1) gives w = 1, so affine matrices skip the division. With w
        // = 0 the undivided values are returned instead of infinities.
        if (w != T(0) && w != T(1))
            return {x / w, y / w, z / w};
        return {x, y, z};
    }
    // v * M with w = 0 (no translation).
    Vec3<T> TransformVector(const Vec3<T>& v) const
    {
        // Scale still applies, so a unit direction may come back with another length.
        return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
    }
    // Keeps the resulting w and does not divide by it, so a caller projecting a point must do
    // that.
    Vec4<T> Transform(const Vec4<T>& v) const
    {
        Vec4<T> r;
        T in[4] = {v.x, v.y, v.z, v.w};
        T out[4];
        for (int j = 0; j < 4; ++j)
            out[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j] + in[3] * m[3][j];
        r = {out[0], out[1], out[2], out[3]};
        return r;
    }
    Vec3<T> GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
    void SetTranslation(const Vec3<T>& v)
    {
        // Replaces the first three cells of the last row; m[3][3] and the rotation and scale stay.
        m[3][0] = v.x;
        m[3][1] = v.y;
        m[3][2] = v.z;
    }
};
} // namespace qelmath
