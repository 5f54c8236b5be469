#pragma once
// A floating or sliding thing the player flicks aside with the mouse: a grab, then the first motion of
// more than five units gives it an impulse along the motion (one grab, one flick), which a fixed-step
// simulation turns into a slide. The pond puzzles and the debris pile share the record; each runs its
// own step rule. Scene objects are kept as entry references (resolved at each use).

#include "engine/math/Vec.h"
#include "src/puzzles/kit/EntryRef.h"

struct DebrisItem
{
    // A flick's impulse is capped on x and z (not y) at this.
    static constexpr float kFlickCap = 2500.0f;
    // The pointer must move more than this (squared) from the grab point to flick.
    static constexpr float kFlickDistanceSq = 25.0f;

    qelmath::Vec3<float> impulse{0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> velocity{0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> pos{0.0f, 0.0f, 0.0f};
    CEntryRef model;
    CEntryRef trigger;
    int grabbed = 0;
    qelmath::Vec3<float> grabPoint{0.0f, 0.0f, 0.0f};
    // Squared diagonal of the model's ground rectangle.
    float footprint = 0.0f;
    // Bobs in place about its rest point while not pushed.
    int bobbing = 0;
    float ax = 0.0f, az = 0.0f;
    float fx = 0.0f, fz = 0.0f;
    float px = 0.0f, pz = 0.0f;
    float tx = 0.0f, tz = 0.0f;
    qelmath::Vec3<float> rest{0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> offset{0.0f, 0.0f, 0.0f};

    // The impulse of a flick: factor times the motion since the grab, x and z capped.
    static qelmath::Vec3<float> FlickImpulse(float factor, const qelmath::Vec3<float>& motion);
    // Whether the pointer has moved far enough from the grab point for the flick.
    bool IsFlickedTo(const qelmath::Vec3<float>& cursor) const;
};
