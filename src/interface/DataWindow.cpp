/*
 * Animates one scroll picture between a small, transparent state and full size at the centre.
 * LoadProperty finds the text and picture children and creates the shade; Show then fixes the end
 * points, picks the content and sets mViewState to 1, while Close sets it to -1. Update passes
 * time to Animate, which turns mViewPhase into a weight from 0 to 1 and hands position, scale and
 * alpha to Place. The end of the closing flight unloads and hides the window, and Update and
 * Render then do nothing until the next Show.
 */
#include "src/interface/DataWindow.h"

#include "engine/base/WideFormat.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/interface/InterfaceSound.h"
#include "src/shell/AppSetting.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CDataWindow* mDataWindow = nullptr;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// Phase per second: a flight covers a phase of pi, so opening takes about 0.63 s (pi / 5) and
// closing about 0.79 s (pi / 4).
constexpr float kOpenSpeed = 5.0f;
constexpr float kCloseSpeed = 4.0f;
constexpr float kSmallScale = 0.2f;

// Maps a phase of 0..pi to a weight of 0..1 with a slow start and a slow end: 0 gives 0, pi / 2
// gives 0.5, pi gives 1.
float Ease(float phase)
{
    return (std::sin(phase - kPi / 2.0f) + 1.0f) / 2.0f;
}
} // namespace

CDataWindow::CDataWindow(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}

CDataWindow::~CDataWindow()
{
    delete mShade;
}

int CDataWindow::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    delete mShade;
    mShade = nullptr;
    // The child pointers are looked up again after the base has loaded, so a failed load leaves
    // nulls here, not pointers from an earlier load.
    mText = nullptr;
    mImages.fill(nullptr);
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    mText = GetChild(L"Text");
    for (int i = 0; i < kImageCount; ++i)
    {
        wchar_t name[32];
        // Slots count from 0, names from 1 with two digits: slot 0 is S_image_01, slot 14 is
        // S_image_15.
        qelcore::FormatWide(name, 32, L"S_image_%.2d", i + 1);
        mImages[i] = GetChild(name);
    }
    HideImages();
    if (qelgame::CGameCore* core = GetCore())
    {
        mShade = new qelgame::CStaticObject3D(core);
        if (!mShade->LoadModel(L"V_library.QELM", L"S_zatemnyalka", 11, nullptr))
        {
            // Without its model the shade is dropped; Place and Render check for null, so the
            // window still opens, only without darkening.
            delete mShade;
            mShade = nullptr;
        }
    }
    return result;
}

qelgame::CGUIBaseObject* CDataWindow::GetImage(int number) const
{
    return number >= 1 && number <= kImageCount ? mImages[number - 1] : nullptr;
}

void CDataWindow::HideImages()
{
    for (qelgame::CGUIBaseObject* image : mImages)
        if (image)
            image->SetVisible(0);
}

int CDataWindow::Show(const qelmath::Vec3<float>& point, int toPanel, int scroll)
{
    ClearState();
    mViewPhase = 0.0f;
    mViewState = 1;
    PlayInterfaceSound(GetCore(), L"I_Svitok_open");
    Load(2);
    SetVisible(1);
    mScroll = scroll;
    mToPanel = toPanel;
    mFromPoint = point;
    mCentre = {0.0f, 0.0f, 0.0f};
    if (toPanel)
    {
        const float ky = GetCore() && GetCore()->GetRender() ? GetCore()->GetRender()->GetWideKoefY() : 1.0f;
        // Half of the height beyond 768 shifts the target along z: a height of 1024 gives a margin
        // of -128 and a z of -367.
        const float margin = (std::min(mGraphicsHeight, ky * mHeight2D) - 768.0f) * -0.5f;
        mToPoint = {-443.0f, 0.0f, -239.0f + margin};
    }
    else
        mToPoint = mFromPoint;

    // The number comes from the scene's script: one outside the image slots has no picture or text.
    const bool known = scroll >= 1 && scroll <= kImageCount;
    if (!known)
        GAME_LOG_ERROR(L"Scroll %i has no picture (1..%i)", scroll, kImageCount);
    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(mText))
    {
        std::wstring text;
        qelgame::CTextManager* texts = GetCore() ? GetCore()->GetTextManager() : nullptr;
        if (known && texts)
        {
            wchar_t key[32];
            qelcore::FormatWide(key, 32, L"text%i", scroll);
            text = texts->GetText(L"k_library", key);
        }
        label->SetText(text);
    }
    HideImages();
    if (qelgame::CGUIBaseObject* image = GetImage(scroll))
        image->SetVisible(1);
    // A step of zero time puts the window at its starting point with scale 0.2 and alpha 0,
    // replacing whatever an earlier flight left.
    Animate(0.0f);
    return 1;
}

int CDataWindow::Close()
{
    ClearState();
    mViewPhase = 0.0f;
    mViewState = -1;
    PlayInterfaceSound(GetCore(), L"I_Svitok_close");
    return 1;
}

void CDataWindow::Place(const qelmath::Vec3<float>& position, float scale, float alpha)
{
    SetPosition3D(position);
    SetScaleX(scale);
    SetScaleZ(scale);
    SetAlpha(alpha);
    if (mShade)
        mShade->SetAlpha(alpha);
}

int CDataWindow::Animate(float dt)
{
    if (mViewState == 1)
    {
        mViewPhase += kOpenSpeed * dt;
        float e = 1.0f;
        if (mViewPhase < kPi)
            e = Ease(mViewPhase);
        else
        {
            mViewState = 0;
            SetRender2D(1);
        }
        Place(mCentre * e + mFromPoint * (1.0f - e), e + (1.0f - e) * kSmallScale, e);
    }
    else if (mViewState == -1)
    {
        mViewPhase += kCloseSpeed * dt;
        float e = 1.0f;
        if (mViewPhase < kPi)
            e = Ease(mViewPhase);
        else
        {
            mViewState = 0;
            SetRender2D(1);
            UnLoad(2);
            SetVisible(0);
            if (qelgame::CGUIBaseObject* image = GetImage(mScroll))
                image->SetVisible(0);
        }
        // The weight rises here too, but the window shrinks: at 0 it is full size at mCentre, at 1
        // it has scale 0.2 and alpha 0 at mToPoint.
        Place(mToPoint * e + mCentre * (1.0f - e), (1.0f - e) + e * kSmallScale, 1.0f - e);
    }
    return 0;
}

int CDataWindow::Update(float dt, qelgame::CMouseCursor*)
{
    if (!GetVisible())
        return 0;
    Animate(dt);
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    if (mViewState == 0 && input && input->IsButton(0, 4))
        Close();
    return 0;
}

int CDataWindow::Render()
{
    if (!GetVisible())
        return 0;
    if (mShade)
        mShade->Render();
    return qelgame::CGUIForm::Render();
}
