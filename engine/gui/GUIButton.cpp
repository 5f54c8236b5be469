/*
 * Draws a button as one of four looks, chosen at each draw from the enabled, hover and press flags
 * that CGUIBaseObject maintains. The normal look also sets the placement to which the other looks
 * are related. The optional caption is a label owned here and attached as a part, so it follows
 * the button's matrix and drawing mode, and its alpha through the parent chain.
 */
#include "engine/gui/GUIButton.h"

#include "engine/base/Result.h"
#include "engine/xml/TiXmlElement.h"

namespace qelgame
{
namespace
{
struct SLookAttributes
{
    const char* model;
    const char* texture;
};
// Row i fills mLooks[i], so the rows must stay in the order of the look indices.
constexpr SLookAttributes kLookAttributes[CGUIButton::kLookCount] = {{"Model", "Texture"},
                                                                     {"ModelHover", "TextureHover"},
                                                                     {"ModelPressed", "TexturePressed"},
                                                                     {"ModelDisable", "TextureDisable"}};
} // namespace

CGUIButton::CGUIButton(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

CGUIButton::~CGUIButton() = default;

int CGUIButton::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    // The looks below fall back on the default model file, so the button's own FileModel has to be
    // known before they are read; the base call comes too late for that.
    ReadOwnDefaults(e);
    for (int i = 0; i < kLookCount; ++i)
        mLooks[i].Read(GetRenderSystem(), e, kLookAttributes[i].model, kLookAttributes[i].texture,
                       GetDefaultFileModel());
    SetBaseFromLook(mLooks[kNormal]);
    int result = CGUIBaseObject::LoadProperty(e, flags, data);
    if (TiXmlElement* caption = e->FirstChildElementUpper("Caption"))
    {
        mCaption = std::make_unique<CGUILabel>(GetCore(), this);
        mCaption->LoadProperty(caption, flags, data);
        Attach(mCaption.get());
    }
    return result;
}

// A missing look falls back to a plainer one. With just Model and ModelHover described, a pressed
// button shows the hover look and a disabled one the normal look.
int CGUIButton::GetCurrentLook() const
{
    auto has = [this](int i) { return mLooks[i].IsDescribed(); };
    if (!mEnabled)
        return has(kDisable) ? kDisable : kNormal;
    if (mPressed && mHover)
        return has(kPressed) ? kPressed : (has(kHover) ? kHover : kNormal);
    if (mHover)
        return has(kHover) ? kHover : kNormal;
    return kNormal;
}

int CGUIButton::RenderAlways()
{
    RenderLook(mLooks[GetCurrentLook()], GetAlphaAll());
    if (mCaption)
        mCaption->RenderAlways();
    return 0;
}

// One failing look does not stop the others from loading; the failure is reported at the end.
int CGUIButton::Load(int flags)
{
    int result = 0;
    for (CGUILook& look : mLooks)
        if (look.Load(flags) < 0)
            result = E_FAIL;
    return result;
}

int CGUIButton::UnLoad(int flags)
{
    for (CGUILook& look : mLooks)
        look.UnLoad(flags);
    return 0;
}

int CGUIButton::ReInit()
{
    if (mCaption)
        mCaption->ReInit();
    return CGUIBaseObject::ReInit();
}

void CGUIButton::ReLoadTexts()
{
    if (mCaption)
        mCaption->ReLoadTexts();
}

int CGUIButton::Release()
{
    for (CGUILook& look : mLooks)
        look.Release();
    if (mCaption)
    {
        // The part list holds a raw pointer, so the caption must leave it before it is destroyed,
        // or the next matrix update would reach freed memory.
        Detach(mCaption.get());
        mCaption.reset();
    }
    return CGUIBaseObject::Release();
}

void CGUIButton::CollectModelNames(std::vector<std::wstring>& out) const
{
    for (const CGUILook& look : mLooks)
        if (!look.GetModelName().empty())
            out.push_back(look.GetModelName());
}

// A button loaded without a Caption element gets its label on the first call; later calls just
// change the text.
void CGUIButton::SetText(const std::wstring& text)
{
    if (!mCaption)
    {
        mCaption = std::make_unique<CGUILabel>(GetCore(), this);
        Attach(mCaption.get());
    }
    mCaption->SetText(text);
}

std::wstring CGUIButton::GetText() const
{
    return mCaption ? mCaption->GetText() : std::wstring();
}
} // namespace qelgame
