/*
 * Turns keyframe tracks into node poses, mixes poses and builds a node's matrix from one.
 * SAnimTrack::Apply finds the two keys around a time, blends them by the track's interpolation and
 * has Store write the single pose field that the path selects, so the tracks of one node can be
 * applied one after another to the same pose. Apply indexes the values without checking their
 * count, so a track has to pass IsConsistent first.
 */
#include "engine/objects/AnimationPose.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
namespace
{
using Vec3f = qelmath::Vec3<float>;

SQuat Normalised(const SQuat& q)
{
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The negated test also catches a NaN length; such a quaternion, like a zero or infinite one,
    // becomes the identity rotation.
    if (!(len > 0.0f) || !std::isfinite(len))
        return {};
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

float Lerp(float a, float b, float w)
{
    return a + (b - a) * w;
}

Vec3f Lerp(const Vec3f& a, const Vec3f& b, float w)
{
    return {Lerp(a.x, b.x, w), Lerp(a.y, b.y, w), Lerp(a.z, b.z, w)};
}

// Key value k of a track (the middle value of a cubic key) and, for cubic keys, its tangents.
const float* KeyValue(const SAnimTrack& track, std::size_t k, int part)
{
    const std::size_t n = static_cast<std::size_t>(track.Components());
    const std::size_t per = track.interpolation == EAnimInterpolation::Cubic ? 3 : 1;
    const std::size_t slot = per == 3 ? static_cast<std::size_t>(part) : 0;
    // A cubic translation key takes 9 floats, so the value (part 1) of key 2 starts at (2 * 3 + 1)
    // * 3 = 21. Other tracks have one slot per key and ignore part.
    return &track.values[(k * per + slot) * n];
}

void Store(const SAnimTrack& track, const float* v, SNodePose& pose)
{
    switch (track.path)
    {
    case EAnimPath::Translation:
        pose.t = {v[0], v[1], v[2]};
        break;
    case EAnimPath::Scale:
        pose.s = {v[0], v[1], v[2]};
        break;
    case EAnimPath::Rotation:
        pose.r = Normalised({v[0], v[1], v[2], v[3]});
        break;
    case EAnimPath::Weights:
        // Replaces the whole vector, so its length becomes weightCount whatever it was before.
        pose.weights.assign(v, v + track.weightCount);
        break;
    }
}
} // namespace

qelmath::Mat4<float> PoseMatrix(const SNodePose& pose)
{
    const SQuat q = Normalised(pose.r);
    const qelmath::Mat4<float> r = qelmath::Mat4<float>::RotationQuat(q.x, q.y, q.z, q.w);
    return qelmath::Mat4<float>::Scale(pose.s) * r * qelmath::Mat4<float>::Translation(pose.t);
}

SQuat Slerp(const SQuat& from, const SQuat& to, float w)
{
    SQuat a = Normalised(from), b = Normalised(to);
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one end when the dot product is negative selects
    // the shorter arc.
    if (cosine < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1.0f - w, wb = w;
    // Nearly equal rotations: the linear blend is exact enough and avoids dividing by sin ~ 0.
    if (cosine < 0.9995f)
    {
        const float angle = std::acos(std::min(cosine, 1.0f));
        const float sine = std::sin(angle);
        // At 60 degrees and w = 0.5 both weights are sin 30 / sin 60 = 0.577, which keeps the sum
        // at unit length.
        wa = std::sin((1.0f - w) * angle) / sine;
        wb = std::sin(w * angle) / sine;
    }
    return Normalised({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

SNodePose BlendPose(const SNodePose& a, const SNodePose& b, float w)
{
    // The weights start as b's and stay so when the counts differ, even at w = 0.
    SNodePose out{Lerp(a.t, b.t, w), Slerp(a.r, b.r, w), Lerp(a.s, b.s, w), b.weights};
    if (a.weights.size() == b.weights.size())
        for (std::size_t i = 0; i < out.weights.size(); ++i)
            out.weights[i] = Lerp(a.weights[i], b.weights[i], w);
    return out;
}

bool SAnimTrack::IsConsistent() const
{
    const std::size_t per = interpolation == EAnimInterpolation::Cubic ? 3 : 1;
    if (times.empty() || Components() <= 0 ||
        values.size() != times.size() * per * static_cast<std::size_t>(Components()))
        return false;
    // Equal neighbouring times are accepted; only a step backwards or a non-finite time fails.
    for (std::size_t i = 0; i < times.size(); ++i)
        if (!std::isfinite(times[i]) || (i > 0 && times[i] < times[i - 1]))
            return false;
    return true;
}

void SAnimTrack::Apply(float t, SNodePose& pose) const
{
    if (times.empty())
        return;
    const std::size_t last = times.size() - 1;
    // Written negated so that a NaN time takes the first key instead of reaching the search.
    if (!(t > times[0]))
    {
        Store(*this, KeyValue(*this, 0, 1), pose);
        return;
    }
    // Returning here guarantees that key k + 1 exists below.
    if (t >= times[last])
    {
        Store(*this, KeyValue(*this, last, 1), pose);
        return;
    }
    // The key k with times[k] <= t < times[k + 1].
    const std::size_t k =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    // With times 0, 1, 1, 2 and t = 1 the search gives k = 2, the later of the equal keys.
    const float span = times[k + 1] - times[k];
    const float s = span > 0.0f ? (t - times[k]) / span : 1.0f;
    const int n = Components();
    std::vector<float> out(static_cast<std::size_t>(std::max(n, 4)), 0.0f);
    switch (interpolation)
    {
    case EAnimInterpolation::Step:
        Store(*this, KeyValue(*this, k, 1), pose);
        return;
    case EAnimInterpolation::Linear:
    {
        const float* a = KeyValue(*this, k, 1);
        const float* b = KeyValue(*this, k + 1, 1);
        if (path == EAnimPath::Rotation)
        {
            pose.r = Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, s);
            return;
        }
        for (int i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)] = Lerp(a[i], b[i], s);
        break;
    }
    case EAnimInterpolation::Cubic:
    {
        const float* v0 = KeyValue(*this, k, 1);
        const float* out0 = KeyValue(*this, k, 2);
        const float* in1 = KeyValue(*this, k + 1, 0);
        const float* v1 = KeyValue(*this, k + 1, 1);
        const float s2 = s * s, s3 = s2 * s;
        // Hermite weights: at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. The tangents are per
        // second while s runs from 0 to 1, hence the factor span.
        const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        for (int i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)] =
                h00 * v0[i] + h10 * span * out0[i] + h01 * v1[i] + h11 * span * in1[i];
        break;
    }
    }
    // A cubic rotation is blended per component, so it relies on Store to normalise it.
    Store(*this, out.data(), pose);
}
} // namespace qelgame
