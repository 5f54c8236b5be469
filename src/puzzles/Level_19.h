#pragma once
// Scene Back_19: once the story has set it up, the camera glides into the scene over two seconds,
// from a close framing (zoom 2, shifted by 263, 103) to the normal one. No puzzle.

#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

class CLevel_19 : public TScriptedScene<CBaseLevel>
{
public:
    CLevel_19();

    // The lighter update of the fade-in keeps the framing too.
    int UpdateSceneObjects(float dt) override;

    // For the tests.
    float GetX() const { return mX; }
    float GetZ() const { return mZ; }
    float GetScale() const { return mS; }
    int IsGliding() const { return mGliding; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    void ApplyCamera();

    float mX = 0.0f;
    float mZ = 0.0f;
    float mS = 1.0f;
    float mProgress = 0.0f;
    int mGliding = 0;
};
