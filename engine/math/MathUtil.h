#pragma once
// Small shared math operations of the game.

#include "engine/math/Vec.h"

#include <cmath>
#include <numbers>

namespace qelmath
{
// Turns v about the Y axis by a radians: x' = cos a * x - sin a * z, z' = cos a * z + sin a * x.
// An angle of exactly 0 leaves v untouched bit for bit.
inline void RotateVectorY(float* v, float a)
{
    if (a == 0.0f)
        return;
    float c = std::cos(a), s = std::sin(a);
    float x = v[0], z = v[2];
    v[0] = c * x - s * z;
    v[2] = c * z + s * x;
}
inline void RotateVectorY(Vec3<float>& v, float a)
{
    float t[3] = {v.x, v.y, v.z};
    RotateVectorY(t, a);
    v = {t[0], t[1], t[2]};
}

// Eased progress (1 - cos(pi t)) / 2 for t in 0..1.
inline float CosineEase(float t) { return (1.0f - std::cos(std::numbers::pi_v<float> * t)) * 0.5f; }
} // namespace qelmath
