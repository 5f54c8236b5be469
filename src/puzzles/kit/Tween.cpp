/*
 * Moves one value over time, counting progress as a fraction of the duration, and provides the
 * ease curve and the angle wrap as free functions.
 */
#include "src/puzzles/kit/Tween.h"

#include <algorithm>
#include <cmath>

float CosineEase(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return (1.0f - std::cos(3.14159265358979f * t)) * 0.5f;
}

float WrapAngle(float a)
{
    constexpr float kTwoPi = 6.28318530717958647f;
    // fmod keeps the sign of its argument, so -1 stays -1 and needs 2 pi added, giving about 5.28.
    a = std::fmod(a, kTwoPi);
    if (a < 0.0f)
        a += kTwoPi;
    // The sum of a tiny negative remainder and 2 pi rounds up to 2 pi itself.
    return a >= kTwoPi ? 0.0f : a;
}

void CTween::Start(float from, float to, float duration, EEase ease)
{
    mFrom = from;
    mTo = to;
    mValue = from;
    mDuration = duration;
    mEase = ease;
    mT = 0.0f;
    mRunning = true;
    mJustEnded = false;
}

void CTween::Set(float value)
{
    mFrom = mTo = mValue = value;
    mT = 1.0f;
    mRunning = false;
    mJustEnded = false;
}

float CTween::Advance(float dt)
{
    // Cleared even for a resting tween, so the end is reported by a single Advance.
    mJustEnded = false;
    if (!mRunning)
        return mValue;
    // Without the test a duration of 0 would divide by zero and a negative one would run
    // backwards.
    mT = mDuration > 0.0f ? mT + dt / mDuration : 1.0f;
    if (mT >= 1.0f)
    {
        mT = 1.0f;
        mValue = mTo;
        mRunning = false;
        mJustEnded = true;
        return mValue;
    }
    const float k = mEase == EEase::Cosine ? CosineEase(mT) : mT;
    mValue = mFrom + (mTo - mFrom) * k;
    return mValue;
}
