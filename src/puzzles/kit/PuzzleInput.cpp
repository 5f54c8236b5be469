/*
 * Samples the cursor's scene point at construction and answers picks against that copy, while
 * buttons are read from the core's input at each call. An instance kept into a later frame would
 * pick at the old point.
 */
#include "src/puzzles/kit/PuzzleInput.h"

#include "engine/core/GameCore.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/platform/InputSystem.h"
#include "src/shell/EngineGlobals.h"

CPuzzleInput::CPuzzleInput(qelgame::CMouseCursor* cursor) : mCursor(cursor)
{
    if (mCursor)
        mPoint = mCursor->GetPosition3D(1);
}

bool CPuzzleInput::IsOver(qelgame::CTriangleObject3D* trigger) const
{
    if (!trigger || !mCursor)
        return false;
    float distance = 0.0f;
    return trigger->PickOrthoPointY(mPoint, distance) != 0;
}

bool CPuzzleInput::IsButton(int button, int mode) const
{
    // Without a cursor buttons count as up, even when the core has input.
    if (!mCursor || !mGameCore || !mGameCore->GetInput())
        return false;
    return mGameCore->GetInput()->IsButton(button, mode);
}

void CPuzzleInput::ShowUsable(const wchar_t* look) const
{
    if (mCursor)
        mCursor->SetCursor(look, 0);
}

void CPuzzleInput::WarpTo(const qelmath::Vec3<float>& point)
{
    if (!mCursor)
        return;
    mCursor->SetPosition3D(point, 1);
    // Read back from the cursor, so later picks use the position it reports and not the one
    // requested.
    mPoint = mCursor->GetPosition3D(1);
}
