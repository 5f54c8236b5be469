#pragma once
// Scene Back_34: the camera shakes, swelling over a second when the story starts it and calming over
// a second when it stops it. The shake jumps between random offsets forty times a second, with a
// slight zoom, through the scene's back matrix. No puzzle.

#include "engine/math/Vec.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

class CLevel_34 : public TScriptedScene<CBaseLevel>
{
public:
    enum EMode
    {
        STILL = 0,
        SHAKING_UP = 1,
        CALMING_DOWN = 2,
    };

    CLevel_34();

    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int GetMode() const { return mMode; }
    float GetRamp() const { return mRamp; }
    // The strength of the last step, 0..1.
    float GetStrength() const { return mStrength; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void ApplyCamera(float x, float z, float s);

    int mMode = STILL;
    float mRamp = 0.0f;
    float mPhase = 0.0f;
    float mStrength = 0.0f;
    qelmath::Vec3<float> mFromOffset{0, 0, 0};
    qelmath::Vec3<float> mToOffset{0, 0, 0};
};
