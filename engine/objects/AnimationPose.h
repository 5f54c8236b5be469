#pragma once
// The pose of one node of an animation model and how keyframe tracks set it: translation, rotation
// (a unit quaternion) and scale, composed as Scale * Rotation * Translation (row vectors, the node's
// matrix in its parent), as glTF composes a node's TRS.

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

#include <vector>

namespace qelgame
{
struct SQuat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

struct SNodePose
{
    qelmath::Vec3<float> t{0.0f, 0.0f, 0.0f};
    SQuat r;
    qelmath::Vec3<float> s{1.0f, 1.0f, 1.0f};
    // Morph-target weights of the node's mesh (empty: no morph targets).
    std::vector<float> weights;
};

// The node matrix of a pose (the rotation is normalised first; a zero quaternion is no rotation).
qelmath::Mat4<float> PoseMatrix(const SNodePose& pose);
// Spherical interpolation along the shorter arc; w = 0 gives a, 1 gives b (both normalised).
SQuat Slerp(const SQuat& a, const SQuat& b, float w);
// Translation, scale and morph weights interpolated linearly, rotation spherically.
SNodePose BlendPose(const SNodePose& a, const SNodePose& b, float w);

enum class EAnimPath
{
    Translation,
    Rotation,
    Scale,
    Weights // the morph-target weights of the node's mesh
};

enum class EAnimInterpolation
{
    Linear, // rotations spherically
    Step,   // the value of the last key at or before the time
    Cubic   // cubic Hermite through the keys with their in- and out-tangents
};

// One keyframe track of one node. values holds 3 (translation, scale), 4 (rotation x, y, z, w) or
// weightCount (weights) floats per key; a cubic track holds in-tangent, value and out-tangent per key.
// times ascend.
struct SAnimTrack
{
    int node = 0;
    EAnimPath path = EAnimPath::Translation;
    EAnimInterpolation interpolation = EAnimInterpolation::Linear;
    std::vector<float> times;
    std::vector<float> values;
    int weightCount = 0; // the mesh's morph targets, for a weights track

    int Components() const
    {
        return path == EAnimPath::Rotation ? 4 : path == EAnimPath::Weights ? weightCount : 3;
    }
    // True when the value count fits the key count and the kind.
    bool IsConsistent() const;
    // Sets the track's part of pose to its value at time t: before the first key the first value,
    // after the last the last value. A track without keys leaves pose alone.
    void Apply(float t, SNodePose& pose) const;
};
} // namespace qelgame
