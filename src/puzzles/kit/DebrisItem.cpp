/*
 * Turns the pointer's motion into a push, capped on x and z in both directions, and tells when
 * that motion is long enough.
 */
#include "src/puzzles/kit/DebrisItem.h"

#include <algorithm>

qelmath::Vec3<float> DebrisItem::FlickImpulse(float factor, const qelmath::Vec3<float>& motion)
{
    return {std::clamp(factor * motion.x, -kFlickCap, kFlickCap), factor * motion.y,
            std::clamp(factor * motion.z, -kFlickCap, kFlickCap)};
}

bool DebrisItem::IsFlickedTo(const qelmath::Vec3<float>& cursor) const
{
    // Squared lengths are compared, which avoids a square root; height counts too.
    const float dx = cursor.x - grabPoint.x, dy = cursor.y - grabPoint.y, dz = cursor.z - grabPoint.z;
    return dx * dx + dy * dy + dz * dz > kFlickDistanceSq;
}
