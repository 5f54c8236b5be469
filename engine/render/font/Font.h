#pragma once
// A drawable font: a registered font (CFontManager::CreateFontW) at a design height with the
// game's scale, interval and render-setting choices. It measures text and lays it out into glyph
// quads for the renderer. Glyphs are rasterised at the design height times the current back-buffer
// pixels per world unit (KW, KH), so text stays sharp at any output size; the factors are read at
// every use, so a display change needs no new font.
//
// A default-constructed or released font is empty: it measures (0, 0), its line height is 0 and it
// lays out nothing. Copies share the registered font and its glyph caches.

#include "engine/base/NameArg.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec.h"
#include "engine/render/font/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qelcore
{
class CFontResource;
class CGlyphCache;

// Back-buffer pixels per world unit, shared by a font manager and the fonts it made.
struct SFontPixelScale
{
    float kw = 1.0f, kh = 1.0f;
};

class CFont
{
public:
    CFont() = default;

    // Render-setting ids of the fill, shadow and outline passes, handed back in each layout.
    void SetRenderSetings(int idNormal, int idShadow, int idEffect);
    // Glyph scale: 1 = the design height.
    void SetScale(float x, float y);
    // Multipliers of the letter spacing (x) and of the line height (y).
    void SetInterval(float x, float y);
    // Nonzero: rasterise at the scaled size (sharp); 0: rasterise at the design height and stretch.
    void SetScaleRaster(int scaleRaster);

    // Distance between two lines' baselines, in back-buffer pixels (0 when empty).
    float GetMaxHChar() const;
    // Size of a text in back-buffer pixels: its widest line and the height of all its lines. A
    // wrapWidth > 0 wraps at that many pixels; '\n' always starts a line.
    qelmath::Vec2<float> MeasureText(qelcore::NameArg text, float wrapWidth) const;
    // The same in world units (design-area pixels): wrapWidth and the answer divided by KW, KH.
    qelmath::Vec2<float> MeasureTextDesign(qelcore::NameArg text, float wrapWidth) const;

    // Lays text out in rect (back-buffer pixels) with the DT_ codes of format: horizontal
    // alignment per line, vertical alignment of the whole block, kDtWordBreak wraps at the rect's
    // width, kDtSingleLine keeps one line ('\n' shows as a blank). clip != 0 cuts quads to the rect.
    // first / count select the characters drawn (count -1: to the end). effects != 0 adds the shadow
    // and outline passes the font's effect file defines. tint (ARGB) multiplies every pass's colour.
    // Answers false, with out emptied, when the font is empty.
    bool LayoutText(qelcore::NameArg text, const qelmath::Rect2<float>& rect, int clip, int first, int count,
                    int effects, std::uint32_t tint, int format, SFontLayout& out) const;

    void Release();
    bool IsEmpty() const { return !mResource; }

    int GetHeight() const { return mHeight; }
    int GetBold() const { return mBold; }
    int GetRenderSetingNormal() const { return mSetNormal; }
    int GetRenderSetingShadow() const { return mSetShadow; }
    int GetRenderSetingEffect() const { return mSetEffect; }

private:
    friend class CFontManager;

    struct SRaster; // the pixel values of the current scale
    bool Resolve(SRaster& r) const;
    void Measure(SRaster& r, std::wstring_view text, std::vector<float>& advance,
                 std::vector<float>& join) const;

    std::shared_ptr<CFontResource> mResource;
    std::shared_ptr<const SFontPixelScale> mScale;
    int mHeight = 0; // design pixels
    int mBold = 0, mDynamic = 0;
    std::uint32_t mMaxChar = 0;
    int mSetNormal = 0, mSetShadow = 0, mSetEffect = 0;
    float mScaleX = 1, mScaleY = 1, mIntervalX = 1, mIntervalY = 1;
    int mScaleRaster = 1;
};
} // namespace qelcore
