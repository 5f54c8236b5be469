/*
 * Shakes the scene by rewriting its back matrix on each update while the shake is on. The script
 * actions only set the mode and the ramp; UpdatePuzzle turns the ramp into a strength, blends
 * between two offsets and gives the result to ApplyCamera. In STILL the update returns at once and
 * the matrix is left as it was.
 */
#include "src/puzzles/Level_34.h"

#include "engine/base/StringUtil.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{
// Hooked so that it is never drawn.
constexpr const wchar_t* kHidden = L"Model_Name";
constexpr float kPi = 3.14159265358979f;
} // namespace

CLevel_34::CLevel_34()
{
    mActions.Add(L"a_back_start",
                 [this]
                 {
                     mMode = STILL;
                     mRamp = 0.0f;
                     mPhase = 0.0f;
                     mStrength = 0.0f;
                     mFromOffset = {0, 0, 0};
                     mToOffset = {0, 0, 0};
                     SetObjectHook(kHidden, 1);
                 });
    mActions.Add(L"a_start_up_b34",
                 [this]
                 {
                     mRamp = 0.0f;
                     mMode = SHAKING_UP;
                 });
    // Also during the swell: the calm-down starts from full strength.
    mActions.Add(L"a_stop_up_b34",
                 [this]
                 {
                     mMode = CALMING_DOWN;
                     mRamp = 1.0f;
                 });
}

void CLevel_34::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    (void)cursor;
    if (mMode == STILL)
        return;
    mRamp += dt;
    float a = std::min(mRamp, 1.0f);
    if (mMode == CALMING_DOWN)
    {
        // Calming starts with the ramp at 1, so a ramp of 1.25 gives a strength of 0.75 and a ramp
        // of 2 ends the shake.
        a = 2.0f - mRamp;
        if (a < 0.0f)
        {
            a = 0.0f;
            mMode = STILL;
        }
    }
    mStrength = a;
    mPhase += 40.0f * dt;
    if (mPhase > 1.0f)
    {
        // Only the fraction is kept: a step that brings the phase to 2.4 leaves 0.4 and picks one
        // new offset, not two.
        mPhase -= std::floor(mPhase);
        // The old target becomes the new start, so the path of the camera has no break.
        mFromOffset = mToOffset;
        const float angle = 2.0f * kPi * RandomFloat();
        const float radius = RandomFloat() * 5.0f * a;
        mToOffset = {std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
    }
    const float x = mFromOffset.x + (mToOffset.x - mFromOffset.x) * mPhase;
    const float z = mFromOffset.z + (mToOffset.z - mFromOffset.z) * mPhase;
    ApplyCamera(x, z, 1.0f + 0.015f * a);
}

void CLevel_34::ApplyCamera(float x, float z, float s)
{
    // Built afresh from identity each time, so offsets and zoom do not add up over the steps.
    mBackMatrix = qelmath::Mat4<float>::Identity();
    mBackMatrix.m[0][0] = mBackMatrix.m[1][1] = mBackMatrix.m[2][2] = s;
    mBackMatrix.m[3][0] = x;
    mBackMatrix.m[3][2] = z;
    ApplyCameraMatrix();
}

int CLevel_34::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kHidden) == 0)
        return 0;
    return CBaseLevel::RenderObjectHook(entry);
}
