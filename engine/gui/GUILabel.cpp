/*
 * Measures, aligns and draws one string in a box centred on the widget's origin. Reading the XML
 * sets font, colour, box and alignment, then the text, which is literal or fetched through a table
 * key that ReLoadTexts resolves again. Measuring runs in pixels and is divided back into world
 * units, and the box size, the text extent and the hit test build on that result. Drawing goes the
 * other way, mapping the box to pixels and lending the render system a 2D matrix for one call.
 */
#include "engine/gui/GUILabel.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIXml.h"
#include "engine/gui/TextManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/font/TextLayout.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
using Mat4f = qelmath::Mat4<float>;
using Vec2f = qelmath::Vec2<float>;

namespace
{
// Changes the top byte and leaves the colour bytes alone: 0x80FFFFFF at alpha 0.5 becomes
// 0x40FFFFFF. The clamp keeps the product within 0 to 255, so it fits the byte it is shifted into.
std::uint32_t ScaleAlpha(std::uint32_t argb, float alpha)
{
    float a = static_cast<float>(argb >> 24) * std::clamp(alpha, 0.0f, 1.0f);
    return (static_cast<std::uint32_t>(std::lround(a)) << 24) | (argb & 0x00FFFFFFu);
}
} // namespace

CGUILabel::CGUILabel(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent) {}

int CGUILabel::LoadProperty(TiXmlElement* e, int flags, void* data)
{
    if (!e)
        return E_FAIL;
    ReadOwnDefaults(e);
    SInitInfoFont info;
    if (TiXmlElement* fontElement = e->FirstChildElementUpper("Font"))
        ReadFontInfo(fontElement, info);
    else
    {
        ReadFontInfo(nullptr, info);
        if (XmlHas(e, "Font"))
            CopyField(info.Name, XmlText(e, "Font"));
    }
    // With no font name at all, the font the label already holds is kept.
    if (info.Name[0])
        CreateFontFromDescription(GetRenderSystem(), info, mFont);
    mColor = XmlColor(e, "Color", mColor);
    mHAlign = XmlInt(e, "HAlign", mHAlign);
    mVAlign = XmlInt(e, "VAlign", mVAlign);
    mWidth = XmlFloat(e, "Width", mWidth);
    mHeight = XmlFloat(e, "Height", mHeight);
    mWrap = XmlInt(e, "Wrap", mWrap);
    mMaxWidth = XmlFloat(e, "MaxWidth", mMaxWidth);
    mEffects = XmlInt(e, "Effects", mEffects);
    // NameText wins over Text; with neither present the current text stays.
    if (XmlHas(e, "NameText"))
    {
        SInitInfoKeyText key;
        CopyField(key.table, XmlText(e, "KeyText"));
        CopyField(key.key, XmlText(e, "NameText"));
        SetTextKey(key);
    }
    else
        mText = XmlText(e, "Text", mText);
    return CGUIBaseObject::LoadProperty(e, flags, data);
}

void CGUILabel::SetText(const std::wstring& text)
{
    mText = text;
    mHasKey = false;
}

void CGUILabel::SetTextKey(const SInitInfoKeyText& key)
{
    mKey = key;
    mHasKey = true;
    ResolveKey();
}

void CGUILabel::ResolveKey()
{
    if (!mHasKey)
        return;
    CGameCore* core = GetCore();
    CTextManager* texts = core ? core->GetTextManager() : nullptr;
    const wchar_t* table = mKey.table[0] ? mKey.table : GetDefaultKeyText();
    // Without a text manager the text turns empty instead of keeping the old string, but the key
    // remains for a later ReLoadTexts.
    mText = texts ? texts->GetText(table, mKey.key) : std::wstring();
}

void CGUILabel::ReLoadTexts()
{
    ResolveKey();
}

void CGUILabel::SetWrap(int wrap, float maxWidth)
{
    mWrap = wrap;
    mMaxWidth = maxWidth;
}

void CGUILabel::SetAlign(int hAlign, int vAlign)
{
    mHAlign = hAlign;
    mVAlign = vAlign;
}

void CGUILabel::SetBoxSize(float width, float height)
{
    mWidth = width;
    mHeight = height;
}

Vec2f CGUILabel::MeasurePixels(const std::wstring& text) const
{
    SGUIPixelMap map = SGUIPixelMap::From(GetRenderSystem());
    // The wrap width goes in as pixels, so 200 units at a factor of 1.5 wrap at 300. With wrapping
    // off or no width to wrap at, 0 is passed.
    float wrap = mWrap && WrapWidth() > 0 ? WrapWidth() * map.kw : 0.0f;
    return mFont.MeasureText(text, wrap);
}

Vec2f CGUILabel::GetTextLenght3D() const
{
    SGUIPixelMap map = SGUIPixelMap::From(GetRenderSystem());
    Vec2f px = MeasurePixels(mText);
    return {px.x / map.kw, px.y / map.kh};
}

Vec2f CGUILabel::BoxSize() const
{
    Vec2f text = GetTextLenght3D();
    // The two directions are settled separately, so a fixed width can go with a height that
    // follows the wrapped text.
    float w = mWidth > 0 ? mWidth : text.x;
    float h = mHeight > 0 ? mHeight : text.y;
    return {w, h};
}

int CGUILabel::Format() const
{
    int h = mHAlign == 1 ? qelcore::kDtCenter : (mHAlign == 2 ? qelcore::kDtRight : qelcore::kDtLeft);
    int v = mVAlign == 4 ? qelcore::kDtVCenter : (mVAlign == 8 ? qelcore::kDtBottom : 0);
    return h | v | (mWrap ? qelcore::kDtWordBreak : 0);
}

// Shrinks the box to the text's size against the aligned edges; z grows upwards, so the top edge
// is z2. A box of 200 x 50 with text of 80 x 20, aligned right and top, gives x 20 to 100 and z 5
// to 25.
void CGUILabel::TextExtent(float& x1, float& z1, float& x2, float& z2) const
{
    Vec2f box = BoxSize();
    Vec2f text = GetTextLenght3D();
    // Text larger than its box is cut to the box size, so the extent stays inside it.
    text.x = std::min(text.x, box.x);
    text.y = std::min(text.y, box.y);
    x1 = -box.x * 0.5f;
    x2 = box.x * 0.5f;
    z1 = -box.y * 0.5f;
    z2 = box.y * 0.5f;
    if (mHAlign == 0)
        x2 = x1 + text.x;
    else if (mHAlign == 2)
        x1 = x2 - text.x;
    else
    {
        x1 = -text.x * 0.5f;
        x2 = text.x * 0.5f;
    }
    if (mVAlign == 0)
        z1 = z2 - text.y;
    else if (mVAlign == 8)
        z2 = z1 + text.y;
    else
    {
        z1 = -text.y * 0.5f;
        z2 = text.y * 0.5f;
    }
}

qelmath::Rect2<float> CGUILabel::GetTextRect2D(int what, int space) const
{
    Vec2f box = BoxSize();
    float x1 = -box.x * 0.5f, x2 = box.x * 0.5f, z1 = -box.y * 0.5f, z2 = box.y * 0.5f;
    if (what == 0)
        TextExtent(x1, z1, x2, z2);
    Mat4f m = GetTempMatrix3D();
    // The parent's inverse cancels its placement and leaves the label's own offset from it.
    if (space == 0 && GetParent())
        m = m * GetParent()->GetTempMatrix3D().Inverse();
    return SGUIPixelMap::From(GetRenderSystem()).PixelBounds(x1, z1, x2, z2, m);
}

void CGUILabel::DrawText(const std::wstring& text, float x1, float z1, float x2, float z2, int format,
                         std::uint32_t argb)
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render || text.empty() || mFont.IsEmpty())
        return;
    SGUIPixelMap map = SGUIPixelMap::From(render);
    // The greater z is the top edge, so the first corner pairs x1 with z2.
    Vec2f lo = map.ToPixel(x1, z2), hi = map.ToPixel(x2, z1);
    qelmath::Rect2<float> rect = qelmath::Rect2<float>::FromCorners(lo.x, lo.y, hi.x, hi.y);
    // The 2D world matrix is shared render state; putting it back keeps later 2D drawing from
    // inheriting this label's placement.
    Mat4f saved = render->GetTransform2DWorld2D();
    render->SetTransform2DWorld2D(map.Matrix2D(GetTempMatrix3D()));
    render->Draw2DText2D(mFont, rect, 0, text.c_str(), 0, -1, mEffects ? 2 : 0, argb, format);
    render->SetTransform2DWorld2D(saved);
}

bool CGUILabel::HitTest(float x, float z) const
{
    if (mHit.IsSet())
        return CGUIBaseObject::HitTest(x, z);
    Vec2f box = BoxSize();
    CGUIHitArea area;
    area.SetRect(-box.x * 0.5f, -box.y * 0.5f, box.x * 0.5f, box.y * 0.5f);
    return area.Hit(x, z, GetTempMatrix3D());
}

std::uint32_t CGUILabel::TextColour() const
{
    return ScaleAlpha(mColor, GetAlphaAll());
}

int CGUILabel::RenderAlways()
{
    // Leaves before BoxSize, which may have to measure the text.
    if (GetAlphaAll() <= 0)
        return 0;
    Vec2f box = BoxSize();
    DrawText(mText, -box.x * 0.5f, -box.y * 0.5f, box.x * 0.5f, box.y * 0.5f, Format(), TextColour());
    return 0;
}

int CGUILabel::Release()
{
    mFont.Release();
    return CGUIBaseObject::Release();
}
} // namespace qelgame
