/*
 * Adds a ticked state and a second set of four looks to the button. A click flips the flag before
 * the button's own click handling, and drawing takes the ticked set only while the flag is set.
 * The resource methods cover the ticked looks here and leave the unticked ones to the button's
 * versions, so each has to call both.
 */
#include "engine/gui/GUICheckBox.h"

#include "engine/base/Result.h"
#include "engine/gui/GUIXml.h"

namespace qelgame
{
namespace
{
struct SLookAttributes
{
    const char* model;
    const char* texture;
};
// Indexed by ELook, so the rows must keep the order normal, hover, pressed, disabled.
constexpr SLookAttributes kCheckedAttributes[CGUIButton::kLookCount] = {
    {"ModelCheck", "TextureCheck"},
    {"ModelCheckHover", "TextureCheckHover"},
    {"ModelCheckPressed", "TextureCheckPressed"},
    {"ModelCheckDisable", "TextureCheckDisable"}};
} // namespace

CGUICheckBox::CGUICheckBox(CGameCore* core, CGUIBaseObject* parent) : CGUIButton(core, parent) {}

int CGUICheckBox::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    for (int i = 0; i < kLookCount; ++i)
        mChecked[i].Read(GetRenderSystem(), e, kCheckedAttributes[i].model, kCheckedAttributes[i].texture,
                         GetDefaultFileModel());
    mCheck = XmlInt(e, "Check", 0) != 0;
    return CGUIButton::LoadProperty(e, flags, data);
}

int CGUICheckBox::Update(float dt, CMouseCursor* cursor)
{
    int ev = CGUIButton::Update(dt, cursor);
    return (ev & 0x10) ? ev | 0x40 : ev;
}

void CGUICheckBox::OnClick()
{
    // Flipped before the button's handler runs, so a command started from there reads the new
    // state through GetCheck.
    mCheck = !mCheck;
    mEvent |= 0x40;
    CGUIButton::OnClick();
}

int CGUICheckBox::RenderAlways()
{
    if (!mCheck)
        return CGUIButton::RenderAlways();
    // The state the button would draw, taken from the ticked set with the same fallbacks.
    int state = GetCurrentLook();
    int look = state;
    // With only ModelCheck described, pressed steps to hover and then to normal, while disabled
    // goes straight to normal. If normal is not described either, the unticked look is drawn.
    while (look != kNormal && !mChecked[look].IsDescribed())
        look = look == kPressed ? kHover : kNormal;
    CGUILook& drawn = mChecked[look].IsDescribed() ? mChecked[look] : GetLook(state);
    RenderLook(drawn, GetAlphaAll());
    if (GetCaption())
        GetCaption()->RenderAlways();
    return 0;
}

int CGUICheckBox::Load(int flags)
{
    int result = CGUIButton::Load(flags);
    // A look that fails does not stop the remaining ones from loading.
    for (CGUILook& look : mChecked)
        if (look.Load(flags) < 0)
            result = E_FAIL;
    return result;
}

int CGUICheckBox::UnLoad(int flags)
{
    for (CGUILook& look : mChecked)
        look.UnLoad(flags);
    return CGUIButton::UnLoad(flags);
}

int CGUICheckBox::Release()
{
    for (CGUILook& look : mChecked)
        look.Release();
    return CGUIButton::Release();
}

void CGUICheckBox::CollectModelNames(std::vector<std::wstring>& out) const
{
    CGUIButton::CollectModelNames(out);
    for (const CGUILook& look : mChecked)
        if (!look.GetModelName().empty())
            out.push_back(look.GetModelName());
}
} // namespace qelgame
