/*
 * Shows one received item in a window that grows in, waits for a click and shrinks away.
 * SetPredmet fills the window from the logic's item table and starts the appearance; Update runs
 * Animate until the window rests, then watches for the click that leads to StartClosing. The
 * item's mesh is not a child of the form, so it has its own matrix and alpha, which must be
 * changed along with the form's. The caller follows progress through Update's result: -1 as
 * closing starts, -2 once hidden.
 */
#include "src/interface/PredmetMenu.h"

#include "engine/base/GameRand.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUILabel.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/interface/InterfaceSound.h"
#include "src/logic/Logic.h"
#include "src/shell/GameLog.h"

#include <cmath>
#include <numbers>
#include <string>

namespace
{
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr int kWorldTransform = 256;
const wchar_t* const kPickUpSounds[] = {L"I_Poluchenie_obekta_1", L"I_Poluchenie_obekta_2",
                                        L"I_Poluchenie_obekta_3", L"I_Poluchenie_obekta_4",
                                        L"I_Poluchenie_obekta_5"};

// A release closes the window only after a press was seen while it was shown, so the release of the
// click that opened it does not.
bool gClickArmed = false;
} // namespace

CPredmetMenu::CPredmetMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}

int CPredmetMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    mText = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"Text"));
    mOk = dynamic_cast<qelgame::CGUIButton*>(GetChild(L"BOk"));
    mCount = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"L_Item"));
    mWindowState = STATE_SHOWN;
    mItemName.clear();
    // Without an engine core nothing is drawn: the form alone is read.
    if (!GetCore())
        return result;
    qelmath::Mat4<float> place;
    qelcore::CRenderSystem* render = GetCore()->GetRender();
    // The item's place comes from the scene file, not the form, so a missing transform makes the
    // whole load fail even though the form was read.
    if (!render || !render->GetMatrixTransform(L"Objects_found_window.qelt", L"Object_place_T", place))
    {
        GAME_LOG_ERROR(L"Load transform for panel object");
        return -1;
    }
    mItemPlace = place.GetTranslation();
    return result;
}

int CPredmetMenu::Release(int flags)
{
    mItemMesh.Release();
    mText = mCount = nullptr;
    mOk = nullptr;
    return CMenuWindow::Release(flags);
}

// Scales across the window's plane and leaves y alone. The translation is scaled by the same
// factor, so the item keeps its place relative to the shrunken form: at scale 0.5 an x of 200
// becomes 100. The lift is added unscaled.
void CPredmetMenu::PlaceItem(float scale, float lift)
{
    mItemMatrix = qelmath::Mat4<float>::Scale({scale, 1.0f, scale});
    mItemMatrix.m[3][0] = scale * mItemPlace.x;
    mItemMatrix.m[3][1] = mItemPlace.y;
    mItemMatrix.m[3][2] = lift + scale * mItemPlace.z;
}

bool CPredmetMenu::SetPredmet(const std::wstring& name, int)
{
    if (mCount)
    {
        mCount->SetText(L"");
        // The label stays hidden for the form's own drawing; Render draws it separately, after the
        // mesh, so that the number comes on top of the item.
        mCount->SetVisible(0);
    }
    const SPredmet* item = nullptr;
    if (mLogic)
    {
        const auto& items = mLogic->GetPushPredmets();
        if (auto it = items.find(name); it != items.end())
            item = &it->second;
    }
    if (!item)
    {
        GAME_LOG_ERROR(L"SetPredmet. No find logic push predmet.");
        return false;
    }
    // A single item shows no number; the text cleared above stays empty.
    if (item->Count > 1 && mCount)
        mCount->SetText(std::to_wstring(item->Count));
    mItemMesh.Release();
    mItemMesh = item->Mesh.Clone(2);
    mItemMesh.SetAllSmooth(false);
    mItemName = name;
    if (mText)
        mText->SetText(item->TextPanel);

    ClearState();
    SetVisible(1);
    mWindowState = STATE_APPEARING;
    // These are the values Animate yields at phase 0: scale 0.5, lift 50, fully transparent.
    SetScale(0.5f, 1.0f, 0.5f);
    mItemMesh.SetAlpha(0.0f);
    SetAlpha(0.0f);
    PlaceItem(0.5f, 50.0f);
    mAnimPhase = 0.0f;
    PlayInterfaceSound(GetCore(), L"I_Otkrytie_okna");
    gClickArmed = false;
    return true;
}

// The phase advances by 7 per second to pi/2, so either transition lasts about 0.22 s. Appearing
// at phase pi/6: e is 0.5, the scale 0.75 and the height 75.
int CPredmetMenu::Animate(float dt)
{
    mAnimPhase += 7.0f * dt;
    float e = 1.0f;
    float s = 1.0f;
    if (mWindowState == STATE_APPEARING)
    {
        if (mAnimPhase < kHalfPi)
            e = std::sin(mAnimPhase);
        else
        {
            mAnimPhase = kHalfPi;
            mWindowState = STATE_SHOWN;
            // Smoothing is on only while the item rests at full size; SetPredmet and StartClosing
            // switch it off for the scaling.
            mItemMesh.SetAllSmooth(true);
            PlayInterfaceSound(GetCore(), kPickUpSounds[qelcore::GameRand() % 5]);
        }
        s = e + (1.0f - e) * 0.5f;
        mItemMesh.SetAlpha(e);
        SetAlpha(e);
    }
    else if (mWindowState == STATE_DISAPPEARING)
    {
        if (mAnimPhase < kHalfPi)
            e = std::sin(mAnimPhase);
        else
        {
            mWindowState = STATE_HIDDEN;
            mAnimPhase = kHalfPi;
            SetVisible(0);
        }
        s = 1.0f - e * 0.5f;
        // Opacity falls with the square of e, slower at first than the size: at e = 0.5 the scale
        // is 0.75 and the opacity still 0.75. At the end e is 1, leaving half size and nothing
        // visible.
        SetAlpha(1.0f - e * e);
    }
    else
        return 0;
    // The mesh and the form get the same scale and height here, or the item would drift out of its
    // frame.
    PlaceItem(s, s * 100.0f);
    SetScale(s, 1.0f, s);
    SetPositionZ3D(s * 100.0f);
    return 0;
}

void CPredmetMenu::StartClosing()
{
    mAnimPhase = 0.0f;
    mWindowState = STATE_DISAPPEARING;
    // Disappearing starts from full size and opacity, matching the first value of its curve.
    SetScale(1.0f, 1.0f, 1.0f);
    SetAlpha(1.0f);
    mItemMesh.SetAllSmooth(false);
    PlayInterfaceSound(GetCore(), L"I_Zakrytie_okna");
}

int CPredmetMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (mWindowState != STATE_SHOWN)
    {
        Animate(dt);
        // The frame that completes the appearance also returns here, so clicks count from the next
        // one.
        return mWindowState == STATE_HIDDEN ? -2 : 0;
    }
    qelgame::CGUIForm::Update(dt, cursor);
    // The OK button needs no arming; its own click event is enough.
    if (mOk && (mOk->GetEvent() & 0x10))
    {
        StartClosing();
        return -1;
    }
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    if (!input)
        return 0;
    // A press and its release can arrive in one frame: arm first, then test the release.
    if (input->IsButton(0, 1))
        gClickArmed = true;
    if (gClickArmed && input->IsButton(0, 4))
    {
        StartClosing();
        return -1;
    }
    return 0;
}

int CPredmetMenu::Render()
{
    qelgame::CGUIForm::Render();
    // From the moment closing starts only the form is drawn, as the panel takes over showing the
    // item in flight.
    if (mWindowState == STATE_DISAPPEARING)
        return 0;
    qelcore::CRenderSystem* render = GetCore() ? GetCore()->GetRender() : nullptr;
    if (render && !mItemMesh.IsEmpty())
    {
        render->SetTransform(kWorldTransform, mItemMatrix);
        render->RenderMesh(mItemMesh);
    }
    if (mCount)
        mCount->RenderAlways();
    return 0;
}
