/*
 * Lays out and draws the frame around a video clip: two bars, a skip button, a subtitle and a
 * darkening that ends a skipped clip. Place derives the positions of button and subtitle from
 * mBarOffset and the visible screen size, so it runs again whenever either may have changed. Skip
 * starts mSkipFade, Update advances it, and Render turns it into opacities. Reset prepares the
 * window for the next clip.
 */
#include "src/interface/RolikInterfaceMenu.h"

#include "engine/gui/GUILabel.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/RenderSystem.h"
#include "src/logic/Logic.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>

CRolikInterfaceMenu* mRolikInterfaceMenu = nullptr;

namespace
{
// The letterbox gap the bars leave open at offset 0, and the least of each bar kept on screen.
constexpr float kHalfGap = 256.0f;
constexpr float kMinBar = 56.0f;
} // namespace

CRolikInterfaceMenu::CRolikInterfaceMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}

CRolikInterfaceMenu::~CRolikInterfaceMenu()
{
    delete mDarkening;
}

int CRolikInterfaceMenu::Load(const wchar_t* path, int flags, void* data)
{
    const int result = CMenuWindow::Load(path, flags, data);
    if (result < 0)
        return result;
    // A repeated Load replaces the old model. If the new one cannot be loaded the pointer stays
    // null and Render leaves the darkening out.
    delete mDarkening;
    mDarkening = nullptr;
    if (GetCore())
    {
        mDarkening = new qelgame::CStaticObject3D(GetCore());
        if (!mDarkening->LoadModel(L"Rolik_interface.QELM", L"Rolik_zatemnenie", 11, nullptr))
        {
            delete mDarkening;
            mDarkening = nullptr;
        }
    }
    Place(10.0f);
    return result;
}

int CRolikInterfaceMenu::ReInit()
{
    Place(0.0f);
    return CMenuWindow::ReInit();
}

void CRolikInterfaceMenu::SetBarOffset(float offset)
{
    mBarOffset = offset;
    Place(0.0f);
}

void CRolikInterfaceMenu::Place(float subtitleBase)
{
    const float kx = mRenderSys ? mRenderSys->GetWideKoefX() : 1.0f;
    const float ky = mRenderSys ? mRenderSys->GetWideKoefY() : 1.0f;
    // The previous offsets are saved before being overwritten, because the button below is moved
    // by the difference.
    mOffsetVPrev = mOffsetV;
    mOffsetV = (std::min(mGraphicsHeight, ky * mHeight2D) - 768.0f) * -0.5f;
    mOffsetHPrev = mOffsetH;
    mOffsetH = (std::min(mGraphicsWidth, kx * mWidth2D) - 1024.0f) * -0.5f;

    const float halfH = mHeight2D * 0.5f;
    // The limit is written back to the member, so Render uses it too. With a height of 768, half
    // is 384 and an offset above 384 - 256 - 56 = 72 is cut to 72.
    if (halfH - kHalfGap - mBarOffset < kMinBar)
        mBarOffset = halfH - kHalfGap - kMinBar;
    // The middle of what is visible of a bar: at offset 0 and height 768 it is (256 + 384) / 2 =
    // 320. The button goes to +320, the subtitle to -320 plus its base.
    const float c = (mBarOffset + kHalfGap + halfH) * 0.5f;
    if (qelgame::CGUIBaseObject* skip = GetChild(L"BSkip"))
    {
        // The button keeps its distance from the screen's edge when the visible width changes.
        qelmath::Vec3<float> p = skip->GetPosition3D();
        // Relative, so a call with unchanged width moves nothing. Going from 1024 to 1366 visible
        // units changes the offset from 0 to -171 and shifts the button 171 to the right.
        p.x += mOffsetHPrev - mOffsetH;
        p.z = c;
        skip->SetPosition3D(p);
    }
    if (qelgame::CGUIBaseObject* text = GetChild(L"LText"))
        text->SetPositionZ3D(subtitleBase - c);
}

void CRolikInterfaceMenu::Reset()
{
    if (qelgame::CGUIBaseObject* skip = GetChild(L"BSkip"))
        skip->SetAlpha(1.0f);
    mSkipFade = 1.0f;
    mSkipEnabled = 1;
    mSkipping = 0;
    SetText(std::wstring());
    Show();
}

void CRolikInterfaceMenu::SetText(const std::wstring& text)
{
    mText = text;
    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"LText")))
        label->SetText(text);
}

void CRolikInterfaceMenu::SetTextAlpha(float alpha)
{
    mTextAlpha = alpha;
    if (qelgame::CGUIBaseObject* label = GetChild(L"LText"))
    {
        label->SetAlpha(alpha);
        // The label gets a zero-length update of its own, since the form's Update is not run
        // during a skip.
        label->Update(0.0f, nullptr);
    }
}

void CRolikInterfaceMenu::Skip()
{
    // A second request must not restart a fade already under way.
    if (mSkipping)
        return;
    mSkipping = 1;
    mSkipFade = 0.0f;
}

int CRolikInterfaceMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (mSkipping)
    {
        // Reaches 1 after mSkipDuration and keeps growing, as Render uses the range from 1 to 2 as
        // well. The children are not updated meanwhile, so the button takes no further clicks.
        mSkipFade += dt / mSkipDuration;
        return 0;
    }
    mSkipFade = std::max(0.0f, mSkipFade - 2.0f * dt);
    CMenuWindow::Update(dt, cursor);
    const qelgame::CGUIBaseObject* skip = GetChild(L"BSkip");
    if (skip && mSkipEnabled && (skip->GetEvent() & 0x10))
    {
        Skip();
        // Returned only in the frame of the click; a skip started by calling Skip directly does
        // not show up here.
        return 1;
    }
    return 0;
}

int CRolikInterfaceMenu::Render()
{
    qelgame::CGUIBaseObject* skip = GetChild(L"BSkip");
    qelgame::CGUIBaseObject* top = GetChild(L"Back1");
    qelgame::CGUIBaseObject* bottom = GetChild(L"Back2");
    // The button fades in the second stretch of the skip: at 1.5 its opacity is 0.5, from 2 on it
    // is gone.
    if (skip && mSkipFade > 1.0f)
        skip->SetAlpha(std::max(0.0f, 2.0f - mSkipFade));
    // The bars are moved apart just for this draw and put back to zero afterwards, as is the
    // button's opacity, so nothing carries over into the next frame.
    if (top)
        top->SetPosition3D({0.0f, 0.0f, mBarOffset});
    if (bottom)
        bottom->SetPosition3D({0.0f, 0.0f, -mBarOffset});
    CMenuWindow::Render();
    if (top)
        top->SetPosition3D({0.0f, 0.0f, 0.0f});
    if (bottom)
        bottom->SetPosition3D({0.0f, 0.0f, 0.0f});
    if (skip)
        skip->SetAlpha(1.0f);
    // A clip over a level lets the level show through as it ends.
    if (mDarkening && mSkipFade > 0.01f && mSkipping)
    {
        // Full darkness is reached at 1 and held while mSkipFade grows on.
        mDarkening->SetAlpha(std::min(mSkipFade, 1.0f));
        if (!mLevelRolik)
            mDarkening->Render();
    }
    return 0;
}
