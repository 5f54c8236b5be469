/*
 * Turns a label into a text input with a background look and a blinking caret. Each update edits a
 * copy of the text, Backspace first and typed characters after it, and stores the result once
 * through SetText, which enforces the length limit. Typing needs the focus, an enabled and visible
 * box and an input system; without them only the label's update and the blink clock run.
 */
#include "engine/gui/GUIEditBox.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIXml.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/font/TextLayout.h"

#include <cmath>

namespace qelgame
{
namespace
{
constexpr int kVkBackspace = 8;
constexpr float kBlinkPeriod = 1.0f;
} // namespace

CGUIEditBox::CGUIEditBox(CGameCore* core, CGUIBaseObject* parent) : CGUILabel(core, parent) {}

int CGUIEditBox::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    mBack.Read(GetRenderSystem(), e, "Model", "Texture", GetDefaultFileModel());
    SetBaseFromLook(mBack);
    mMaxLength = XmlInt(e, "MaxLength", mMaxLength);
    // A negative limit would become a huge one when cast to size_t in SetText and Update.
    if (mMaxLength < 0)
        mMaxLength = 0;
    mRefuse = XmlText(e, "Refuse", mRefuse);
    mFocus = XmlInt(e, "Focus", mFocus ? 1 : 0) != 0;
    int result = CGUILabel::LoadProperty(e, flags, data);
    SetText(mText);
    return result;
}

bool CGUIEditBox::IsRefused(wchar_t c) const
{
    // Only typed characters are checked against this; SetText stores refused characters unchanged.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    return mRefuse.find(c) != std::wstring::npos;
}

void CGUIEditBox::SetText(const std::wstring& text)
{
    CGUILabel::SetText(text.size() > static_cast<std::size_t>(mMaxLength) ? text.substr(0, mMaxLength)
                                                                          : text);
}

void CGUIEditBox::OnClick()
{
    mFocus = true;
    CGUILabel::OnClick();
}

bool CGUIEditBox::HitTest(float x, float z) const
{
    // The background box counts only while no hit area is set, and a miss there still leaves the
    // label's own test.
    if (!mHit.IsSet() && mBack.IsDescribed() && HitLookBox(mBack, x, z))
        return true;
    return CGUILabel::HitTest(x, z);
}

int CGUIEditBox::Update(float dt, CMouseCursor* cursor)
{
    int ev = CGUILabel::Update(dt, cursor);
    mBlink = std::fmod(mBlink + dt, kBlinkPeriod);
    if (!mFocus || !mEnabled || !GetVisible())
        return ev;
    CGameCore* core = GetCore();
    qelcore::CInputSystem* input = core ? core->GetInput() : nullptr;
    if (!input)
        return ev;
    std::wstring text = mText;
    bool changed = false;
    if (input->IsVKey(kVkBackspace, 1) && !text.empty())
    {
        text.pop_back();
        changed = true;
    }
    for (wchar_t c : input->GetTextInput())
    {
        // With MaxLength 3 and the text "abc", Backspace and a typed "xy" in one frame give "abx":
        // the deletion makes room for x, and y is dropped.
        if (IsRefused(c) || text.size() >= static_cast<std::size_t>(mMaxLength))
            continue;
        text.push_back(c);
        changed = true;
    }
    if (changed)
    {
        SetText(text);
        // Restarts the visible half of the blink, so the caret shows right after a change.
        mBlink = 0;
        mEvent |= 0x40;
    }
    return mEvent;
}

int CGUIEditBox::RenderAlways()
{
    RenderLook(mBack, GetAlphaAll());
    CGUILabel::RenderAlways();
    if (mFocus && mBlink < kBlinkPeriod * 0.5f && GetAlphaAll() > 0)
    {
        float x1, z1, x2, z2;
        TextExtent(x1, z1, x2, z2);
        // The caret starts at the right edge of the text. For a height of 20 its box runs from x2
        // to x2 + 20 and from -10 to 10.
        float h = BoxSize().y;
        DrawText(L"|", x2, -h * 0.5f, x2 + h, h * 0.5f, qelcore::kDtLeft | qelcore::kDtVCenter, TextColour());
    }
    return 0;
}

int CGUIEditBox::Load(int flags)
{
    return mBack.Load(flags) < 0 ? E_FAIL : 0;
}

int CGUIEditBox::UnLoad(int flags)
{
    mBack.UnLoad(flags);
    return 0;
}

int CGUIEditBox::Release()
{
    mBack.Release();
    return CGUILabel::Release();
}
} // namespace qelgame
