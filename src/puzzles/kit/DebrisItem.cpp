#include "src/puzzles/kit/DebrisItem.h"

#include <algorithm>

bool DebrisItem::FlickDue(const qelmath::Vec3<float>& cursor) const
{
    const qelmath::Vec3<float> d = cursor - grabPoint;
    return d.x * d.x + d.y * d.y + d.z * d.z > kFlickStart * kFlickStart;
}

qelmath::Vec3<float> DebrisItem::FlickImpulse(const qelmath::Vec3<float>& cursor, float factor) const
{
    qelmath::Vec3<float> push = (cursor - grabPoint) * factor;
    push.x = std::clamp(push.x, -kFlickLimit, kFlickLimit);
    push.z = std::clamp(push.z, -kFlickLimit, kFlickLimit);
    return push;
}

void DebrisItem::ClearMotion()
{
    impulse = velocity = {0.0f, 0.0f, 0.0f};
    grabbed = false;
}
