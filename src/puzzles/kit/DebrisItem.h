#pragma once
// A floating or sliding thing pushed aside by a mouse flick (the pond and the debris pile): its
// simulated motion, its scene objects and its grab. One grab gives one flick: once the pointer has
// moved more than kFlickStart from where it grabbed, the item takes an impulse along that motion
// and is let go.

#include "engine/math/Vec.h"
#include "src/puzzles/kit/EntryRef.h"

struct DebrisItem
{
    static constexpr float kFlickStart = 5.0f;
    // A flick's impulse stays within this on x and on z (not on y).
    static constexpr float kFlickLimit = 2500.0f;

    // The driving force.
    qelmath::Vec3<float> impulse{0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> velocity{0.0f, 0.0f, 0.0f};
    // The simulated position.
    qelmath::Vec3<float> pos{0.0f, 0.0f, 0.0f};
    CEntryRef model;
    CEntryRef trigger;
    bool grabbed = false;
    // Where the pointer was when the item was grabbed.
    qelmath::Vec3<float> grabPoint{0.0f, 0.0f, 0.0f};
    // The pond's: the squared diagonal of the model's ground rectangle, and the bobbing in place
    // about the rest point while not pushed.
    float footprint = 0.0f;
    int bobbing = 0;
    float ax = 0.0f, az = 0.0f;
    float fx = 0.0f, fz = 0.0f;
    float px = 0.0f, pz = 0.0f;
    float tx = 0.0f, tz = 0.0f;
    qelmath::Vec3<float> rest{0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> offset{0.0f, 0.0f, 0.0f};

    // Whether the pointer at cursor has gone far enough from the grab point to flick.
    bool FlickDue(const qelmath::Vec3<float>& cursor) const;
    // factor times the pointer's motion since the grab, x and z held within the limit.
    qelmath::Vec3<float> FlickImpulse(const qelmath::Vec3<float>& cursor, float factor) const;
    void ClearMotion();
};
