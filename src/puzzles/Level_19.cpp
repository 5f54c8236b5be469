/*
 * Plays a short camera glide on entering the scene. The start action picks either the close
 * framing or the plain one, the puzzle update turns the progress into shift and scale, and
 * ApplyCamera builds the matrix from those three values for both update paths.
 */
#include "src/puzzles/Level_19.h"

#include "src/playerdata/UserProfile.h"

namespace
{
constexpr float kStartX = 263.0f;
constexpr float kStartZ = 103.0f;
constexpr float kStartScale = 2.0f;
} // namespace

CLevel_19::CLevel_19()
{
    mActions.Add(L"a_back_start",
                 [this]
                 {
                     mProgress = 0.0f;
                     if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B19_camera_move") == 1)
                     {
                         mX = kStartX;
                         mZ = kStartZ;
                         mS = kStartScale;
                         mGliding = 1;
                         RunSceneAction(L"B19_camera_movement");
                     }
                     else
                     {
                         mX = mZ = 0.0f;
                         mS = 1.0f;
                         mGliding = 0;
                     }
                 });
}

void CLevel_19::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)cursor;
    // With no glide running the values stay as they are, and UpdateSceneObjects alone keeps
    // applying them.
    if (!mGliding)
        return;
    // At 0.5 per second the progress reaches 1 after two seconds. At 0.5 the shift is 131.5 and
    // 51.5 and the scale 1.5.
    mProgress += 0.5f * dt;
    if (mProgress < 1.0f)
    {
        mX = kStartX * (1.0f - mProgress);
        mZ = kStartZ * (1.0f - mProgress);
        mS = kStartScale - mProgress;
    }
    else
    {
        // Exactly the normal framing, whatever the last step.
        mX = mZ = 0.0f;
        mS = 1.0f;
        mGliding = 0;
    }
    ApplyCamera();
}

int CLevel_19::UpdateSceneObjects(float dt)
{
    ApplyCamera();
    return CBaseLevel::UpdateSceneObjects(dt);
}

void CLevel_19::ApplyCamera()
{
    mBackMatrix = qelmath::Mat4<float>::Identity();
    mBackMatrix.m[0][0] = mBackMatrix.m[1][1] = mBackMatrix.m[2][2] = mS;
    mBackMatrix.m[3][0] = mX;
    mBackMatrix.m[3][2] = mZ;
    ApplyCameraMatrix();
}
