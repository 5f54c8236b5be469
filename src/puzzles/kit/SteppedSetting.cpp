/*
 * Turns a circular setting by whole steps. Turn stores the end step at once, and the tween only
 * drives the drawn phase towards it until Update or Finish settles the turn.
 */
#include "src/puzzles/kit/SteppedSetting.h"

#include <algorithm>

namespace
{
int Wrap(int v, int n)
{
    // The remainder takes the sign of v: -1 % 6 is -1, which becomes 5.
    const int r = v % n;
    return r < 0 ? r + n : r;
}
} // namespace

void CSteppedSetting::Setup(int steps, float stepAngle, float baseAngle)
{
    mSteps = std::max(steps, 1);
    mStepAngle = stepAngle != 0.0f ? stepAngle : 6.28318530717958647f / static_cast<float>(mSteps);
    mBase = baseAngle;
    Set(0);
}

void CSteppedSetting::Set(int step)
{
    mStep = mFrom = Wrap(step, mSteps);
    mBy = 0;
    mTween.Set(0.0f);
}

bool CSteppedSetting::Turn(int by, float duration, CTween::EEase ease)
{
    if (IsTurning() || by == 0)
        return false;
    mFrom = mStep;
    mBy = by;
    mStep = Wrap(mStep + by, mSteps);
    mTween.Start(0.0f, 1.0f, duration, ease);
    return true;
}

bool CSteppedSetting::Update(float dt)
{
    if (!IsTurning())
        return false;
    mTween.Advance(dt);
    if (!mTween.JustEnded())
        return false;
    Finish();
    return true;
}

void CSteppedSetting::Finish()
{
    mFrom = mStep;
    mBy = 0;
    mTween.Set(0.0f);
}

float CSteppedSetting::Phase() const
{
    if (!IsTurning())
        return static_cast<float>(mStep);
    // Uses the signed, unwrapped mBy: from step 5 by 2 of 6 the phase runs from 5 to 7, while
    // mStep is already 1.
    return static_cast<float>(mFrom) + static_cast<float>(mBy) * mTween.Value();
}

float CSteppedSetting::Angle() const
{
    return WrapAngle(mBase + Phase() * mStepAngle);
}
