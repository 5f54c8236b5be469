#pragma once
// A setting with n steps around a circle (a dial, a ring, a strip that repeats): turned by whole
// steps with a glide. The step is an integer in 0..n-1; the drawn phase and angle are derived from
// it, so turns never drift and a setting turned n times stands exactly where it was.

#include "src/puzzles/kit/Tween.h"

class CSteppedSetting
{
public:
    // n steps (at least 1), the angle of one step (2 pi / n when 0 is given) and the angle of step 0.
    void Setup(int steps, float stepAngle = 0.0f, float baseAngle = 0.0f);
    // Stands at the step (wrapped into 0..n-1); a running turn is dropped.
    void Set(int step);
    // Starts a turn by the signed number of steps; false (nothing turns) while a turn runs, or by 0.
    bool Turn(int by, float duration, CTween::EEase ease = CTween::EEase::Cosine);
    // Advances a running turn; true in the frame it ends.
    bool Update(float dt);
    // Ends a running turn at once.
    void Finish();

    int Step() const { return mStep; }
    int Steps() const { return mSteps; }
    bool IsTurning() const { return mTween.IsRunning(); }
    // The step before the running turn and the step it ends on (Step() answers the end at once).
    int FromStep() const { return mFrom; }
    // The step as a float: the end step at rest, on the way during a turn, not wrapped (a turn from
    // n-1 up runs towards n), so a linear look can follow it.
    float Phase() const;
    // baseAngle + Phase() steps, in 0..2 pi.
    float Angle() const;

private:
    int mSteps = 1;
    int mStep = 0;
    int mFrom = 0;
    int mBy = 0;
    float mStepAngle = 0.0f;
    float mBase = 0.0f;
    CTween mTween;
};
