#pragma once
// CGUILabel: a line or block of text in a box. The text is literal (SetText, the Text attribute) or
// comes from a text table (KeyText = table, NameText = key; an empty table is the form's default
// table), and is drawn with a registered font through the render system's text drawing, in the
// label's colour times the label's alpha chain, aligned in its box, wrapped at its width when asked.
// Measuring (GetTextLenght3D) answers the same for the same text, font and pixel factors.
//
// The box is Width x Height world units centred on the label's position; a size left at 0 is the
// text's own size in that direction, so a label without a box is its text centred on its position.
//
// XML: <Label Name=.. Text=".." | KeyText=".." NameText=".." Font="registered name"
//        Color="0xAARRGGBB" HAlign="0|1|2" VAlign="0|4|8" Width=.. Height=.. Wrap="0|1"
//        MaxWidth=.. Effects="0|1"> [<Font .. font description ../>] </Label>
// HAlign/VAlign are DT codes (left/centre/right, top/centre/bottom; default centre, centre). Wrap 1
// breaks lines at MaxWidth (default Width) world units. Effects 1 (default) draws the font's shadow
// and outline passes under the fill. A <Font> child gives the whole font description; the Font
// attribute names a font with the default description otherwise.

#include "engine/gui/GUIBaseObject.h"
#include "engine/gui/TextInfo.h"
#include "engine/math/Rect2.h"
#include "engine/render/font/Font.h"

#include <cstdint>
#include <string>

namespace qelgame
{
class CGUILabel : public CGUIBaseObject
{
public:
    explicit CGUILabel(CGameCore* core, CGUIBaseObject* parent = nullptr);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int RenderAlways() override;
    bool TakesCursor() const override { return IsInteractive(); }
    // Without a hit area the label takes the cursor over its box.
    bool HitTest(float x, float z) const override;
    void ReLoadTexts() override;
    int Release() override;

    // A literal text (the text key, if any, is forgotten).
    virtual void SetText(const std::wstring& text);
    void SetText(const wchar_t* text) { SetText(std::wstring(text ? text : L"")); }
    const std::wstring& GetText() const { return mText; }
    // The text of a table and key, again after every ReLoadTexts; an empty table is the default one.
    void SetTextKey(const SInitInfoKeyText& key);
    // The table and key the text came from; false once a literal text has replaced it.
    bool GetTextKey(SInitInfoKeyText& key) const
    {
        if (mHasKey)
            key = mKey;
        return mHasKey;
    }
    void SetColorText(std::uint32_t argb) { mColor = argb; }
    std::uint32_t GetColorText() const { return mColor; }
    // wrap != 0 breaks lines at maxWidth world units (0: at the box width).
    void SetWrap(int wrap, float maxWidth);
    // Horizontal DT code 0/1/2 and vertical 0/4/8.
    void SetAlign(int hAlign, int vAlign);
    // The box (0: the text's own size in that direction).
    void SetBoxSize(float width, float height);
    void SetFont(const qelcore::CFont& font) { mFont = font; }
    qelcore::CFont& GetFont() { return mFont; }

    // Width and height of the current text as laid out (wrapping included), in world units.
    qelmath::Vec2<float> GetTextLenght3D() const;
    // The text area in back-buffer pixels. what 1: the whole box; 0: the part the current text
    // covers. space 0: where it stands relative to its parent, as if the parent stood unmoved at the
    // world origin (for drawing with the parent's GetTextMatrix2D); 1: where it stands on screen.
    qelmath::Rect2<float> GetTextRect2D(int what, int space) const;

protected:
    // The box actually used, in world units.
    qelmath::Vec2<float> BoxSize() const;
    int Format() const;
    // The part of the box the current text covers, in the label's own coordinates.
    void TextExtent(float& x1, float& z1, float& x2, float& z2) const;
    // Draws text in that colour in a rectangle of the label's own coordinates (world units around
    // its origin, x1 < x2, z1 < z2).
    void DrawText(const std::wstring& text, float x1, float z1, float x2, float z2, int format,
                  std::uint32_t argb);
    std::uint32_t TextColour() const;
    void ResolveKey();

    std::wstring mText;

private:
    qelmath::Vec2<float> MeasurePixels(const std::wstring& text) const;
    float WrapWidth() const { return mMaxWidth > 0 ? mMaxWidth : mWidth; }

    SInitInfoKeyText mKey;
    bool mHasKey = false;
    qelcore::CFont mFont;
    std::uint32_t mColor = 0xFFFFFFFFu;
    int mHAlign = 1, mVAlign = 4;
    float mWidth = 0, mHeight = 0;
    int mWrap = 0;
    float mMaxWidth = 0;
    int mEffects = 1;
};
} // namespace qelgame
