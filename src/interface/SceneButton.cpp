/*
 * Turns the cursor's position and the left button into a per-button state, and that state into one
 * of the scene's models. Update shifts the old state into mPrevState before working out the new
 * one, and the press and release queries compare the two, so each is true for one update only. The
 * hover claim and the pick distance are static and shared by all buttons.
 */
#include "src/interface/SceneButton.h"

#include "engine/core/GameCore.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/platform/InputSystem.h"

#include <algorithm>

qelgame::CGameCore* CButton::sCore = nullptr;
int CButton::sHoverClaimed = 0;
float CButton::sPickDistance = 0.0f;

namespace
{
// The glow rises in 1/12 s of hovering and falls in 1/8 s.
constexpr float kGlowUpRate = 12.0f;
constexpr float kGlowDownRate = 8.0f;
} // namespace

void CButton::Update(float dt, qelgame::CMouseCursor* cursor)
{
    mPrevState = mState;
    mHovered = 0;
    if (cursor)
    {
        if (!mTrigger || !mTrigger->PickOrthoPointY(cursor->GetPosition3D(1), sPickDistance))
        {
            // Clearing the previous state too keeps IsReleased from reporting a click when a held
            // button loses the cursor.
            mState = mPrevState = kNone;
            mReleasePending = false;
        }
        else
        {
            if (!sHoverClaimed)
            {
                sHoverClaimed = 1;
                mHovered = 1;
                mState = kHovered;
                if (mShowCursor)
                    cursor->SetCursor(L"cur_click", 0);
            }
            qelcore::CInputSystem* input = sCore ? sCore->GetInput() : nullptr;
            // Example: press and release both arrive in frame 1, which gives kPressed; frame 2
            // lands here and gives kNone, so IsReleased is true in frame 2.
            if (mReleasePending)
            {
                // The release that came in the same frame as the press.
                mState = kNone;
                mReleasePending = false;
            }
            else if (input)
            {
                if (input->IsButton(0, 1) || input->IsButton(0, 2))
                {
                    mState = kPressed;
                    // Press and release in one frame: the press wins here, the release is kept for
                    // the next update so that the click is not lost.
                    mReleasePending = input->IsButton(0, 4) && !input->IsButton(0, 2);
                }
                else if (input->IsButton(0, 4))
                    mState = kNone;
            }
        }
    }
    // At 60 frames a second the glow gains 0.2 a frame and is full after five; it loses about 0.13
    // a frame and is gone after eight. With a null cursor mHovered is 0, so the glow falls.
    mHighlight += (mHovered ? kGlowUpRate : -kGlowDownRate) * dt;
    mHighlight = std::clamp(mHighlight, 0.0f, 1.0f);
}

void CButton::RenderLooks(bool overlayOnHover, bool pressedFallsBack)
{
    switch (mState)
    {
    case kNone:
        if (mNormalPart)
            mNormalPart->Render();
        break;
    case kHovered:
        if (mHoverPart)
            mHoverPart->Render();
        else if (mNormalPart)
        {
            mNormalPart->Render();
            if (overlayOnHover)
                mNormalPart->RenderAsOverlay(mHighlight);
        }
        break;
    case kPressed:
        if (mPressedPart)
            mPressedPart->Render();
        else if (mNormalPart && pressedFallsBack)
            mNormalPart->Render();
        break;
    default:
        break;
    }
}
