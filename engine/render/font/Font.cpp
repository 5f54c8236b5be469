/*
 * Turns a string into positioned, coloured glyph quads, or into its size alone. Both paths run
 * Resolve, which converts design values into back-buffer pixels and picks a glyph cache, then
 * Measure, which finds glyphs and widths per character, then BreakLines. LayoutText goes on to
 * align the lines and emit quads. The pixel values live in an SRaster local to each call, so a
 * changed scale takes effect at the next call.
 */
#include "engine/render/font/Font.h"

#include "engine/render/font/FontResource.h"
#include "engine/render/font/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qelcore
{
namespace
{
// Raster sizes beyond this would only fill memory: the largest design height at the largest
// output scale stays well below it.
constexpr float kMaxEmPixels = 512.0f;

// Multiplies two packed colours byte by byte with 255 as one: 255 leaves the other channel
// unchanged, and 128 by 128 gives (16384 + 127) / 255 = 64.
std::uint32_t Modulate(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t r = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        r |= ((ca * cb + 127) / 255) << shift;
    }
    return r;
}

float Positive(float v, float fallback)
{
    return v > 0 && std::isfinite(v) ? v : fallback;
}
} // namespace

// Resolve sets everything but glyphs, which Measure adds. The stretch factors still have to be
// applied to glyph sizes at layout; spacing, line height and shadow offsets are already final
// pixels.
struct CFont::SRaster
{
    CGlyphCache* cache = nullptr;
    float kw = 1, kh = 1;
    float stretchX = 1, stretchY = 1;
    float spacing = 0, lineHeight = 0, ascender = 0, descender = 0;
    float shadowX = 0, shadowY = 0;
    std::vector<const SGlyph*> glyphs; // per character of the last measured text, null for controls
};

void CFont::SetRenderSetings(int idNormal, int idShadow, int idEffect)
{
    mSetNormal = idNormal;
    mSetShadow = idShadow;
    mSetEffect = idEffect;
}

void CFont::SetScale(float x, float y)
{
    mScaleX = x;
    mScaleY = y;
}

void CFont::SetInterval(float x, float y)
{
    mIntervalX = x;
    mIntervalY = y;
}

void CFont::SetScaleRaster(int scaleRaster)
{
    mScaleRaster = scaleRaster;
}

void CFont::Release()
{
    mResource.reset();
    mScale.reset();
}

// Answers false with r untouched for an empty font; callers must then stop, as r.cache is still
// null.
bool CFont::Resolve(SRaster& r) const
{
    if (!mResource)
        return false;
    const SFontMetrics& m = mResource->Metrics();
    r.kw = Positive(mScale ? mScale->kw : 1.0f, 1.0f);
    r.kh = Positive(mScale ? mScale->kh : 1.0f, 1.0f);
    const float design = mHeight > 0 ? static_cast<float>(mHeight) : m.pixelSize;
    // With mHeight 20 and a pixelSize of 40, k is 0.5, so a letter spacing of 2 in the file
    // becomes 1 design pixel, or 1.5 on screen at kw 1.5.
    const float k = design / m.pixelSize; // design values of the files are given at pixelSize
    const float sx = Positive(mScaleX, 1.0f), sy = Positive(mScaleY, 1.0f);
    float emW = design * r.kw, emH = design * r.kh;
    r.stretchX = sx;
    r.stretchY = sy;
    // The scale goes either into the raster size or into the stretch, not both: a design height of
    // 20 at kh 1.5 and sy 2 rasterises at 60 with stretch 1, or at 30 with stretch 2.
    if (mScaleRaster != 0)
    {
        emW *= sx;
        emH *= sy;
        r.stretchX = r.stretchY = 1;
    }
    SGlyphStyle style;
    style.width26 = std::lround(std::clamp(emW, 1.0f, kMaxEmPixels) * 64.0f);
    style.height26 = std::lround(std::clamp(emH, 1.0f, kMaxEmPixels) * 64.0f);
    style.bold = mBold != 0;
    const SFontEffect& e = mResource->Effect();
    // Dividing by stretchY leaves out the scale that layout applies later. The minimum of 1 keeps
    // a very thin outline from rounding to 0.
    if (mResource->HasEffect() && e.HasOutline())
        style.outline26 = std::max(1L, std::lround(e.outlineWidth * k * r.kh * (sy / r.stretchY) * 64.0f));
    r.cache = &mResource->GetCache(style);
    r.spacing = m.letterSpacing * k * r.kw * sx * mIntervalX;
    r.ascender = r.cache->Ascender() * r.stretchY;
    r.descender = r.cache->Descender() * r.stretchY;
    const float natural = r.cache->LineHeight() * r.stretchY;
    r.lineHeight = (m.lineHeight > 0 ? m.lineHeight * k * r.kh * sy : natural) * mIntervalY;
    if (mResource->HasEffect())
    {
        r.shadowX = e.shadowX * k * r.kw * sx;
        r.shadowY = e.shadowY * k * r.kh * sy;
    }
    return true;
}

// Gives each character its advance and, separately, its join: kerning plus letter spacing to the
// glyph before. Keeping them apart lets a line's first character drop its join. Characters without
// a glyph keep zeros, so indexes stay aligned with the text.
void CFont::Measure(SRaster& r, std::wstring_view text, std::vector<float>& advance,
                    std::vector<float>& join) const
{
    r.glyphs.assign(text.size(), nullptr);
    advance.assign(text.size(), 0.0f);
    join.assign(text.size(), 0.0f);
    const SGlyph* prev = nullptr;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        wchar_t c = text[i];
        if (c == L'\t')
            c = L' ';
        // A control character, line feed included, breaks the chain, so the next glyph gets no
        // kerning or spacing.
        if (c < 0x20 || c == 0x7F)
        {
            prev = nullptr;
            continue;
        }
        const SGlyph* g = r.cache->Get(static_cast<char32_t>(c));
        if (!g)
            continue;
        r.glyphs[i] = g;
        advance[i] = g->advance * r.stretchX;
        if (prev)
            join[i] = r.cache->Kerning(*prev, *g) * r.stretchX + r.spacing;
        prev = g;
    }
}

float CFont::GetMaxHChar() const
{
    SRaster r;
    return Resolve(r) ? r.lineHeight : 0.0f;
}

qelmath::Vec2<float> CFont::MeasureText(qelcore::NameArg text, float wrapWidth) const
{
    SRaster r;
    if (!Resolve(r))
        return {};
    std::vector<float> advance, join;
    Measure(r, text, advance, join);
    const std::vector<STextLine> lines = BreakLines(text, advance, join, wrapWidth, false);
    qelmath::Vec2<float> size;
    for (const STextLine& l : lines)
        size.x = std::max(size.x, l.width);
    size.y = static_cast<float>(lines.size()) * r.lineHeight;
    return size;
}

qelmath::Vec2<float> CFont::MeasureTextDesign(qelcore::NameArg text, float wrapWidth) const
{
    const float kw = Positive(mScale ? mScale->kw : 1.0f, 1.0f),
                kh = Positive(mScale ? mScale->kh : 1.0f, 1.0f);
    // At kw 1.5 a wrap width of 200 world units is 300 pixels, and a measured 270 pixels come back
    // as 180.
    const qelmath::Vec2<float> px = MeasureText(text, wrapWidth > 0 ? wrapWidth * kw : 0.0f);
    return {px.x / kw, px.y / kh};
}

bool CFont::LayoutText(qelcore::NameArg text, const qelmath::Rect2<float>& rect, int clip, int first,
                       int count, int effects, std::uint32_t tint, int format, SFontLayout& out) const
{
    out = SFontLayout{};
    SRaster r;
    if (!Resolve(r))
        return false;
    out.atlas = r.cache->Atlas();
    out.renderSetings[static_cast<int>(EFontPass::Shadow)] = mSetShadow;
    out.renderSetings[static_cast<int>(EFontPass::Outline)] = mSetEffect;
    out.renderSetings[static_cast<int>(EFontPass::Fill)] = mSetNormal;

    // Clamping keeps substr from throwing past the end. For 10 characters, first 8 and count 5
    // select the last 2.
    const std::size_t from = first > 0 ? std::min(static_cast<std::size_t>(first), text.size()) : 0;
    const std::size_t n = count < 0 ? std::wstring_view::npos : static_cast<std::size_t>(count);
    const bool singleLine = (format & kDtSingleLine) != 0;
    // Glyphs, advances, joins and lines are indexed from the start of this copy, not of text, so
    // alignment covers the selected characters only.
    std::wstring chars(text.substr(from, n));
    if (singleLine)
        std::replace(chars.begin(), chars.end(), L'\n', L' ');

    std::vector<float> advance, join;
    Measure(r, chars, advance, join);
    const float rectW = rect.x2 - rect.x1, rectH = rect.y2 - rect.y1;
    const float wrap = (format & kDtWordBreak) && !singleLine && rectW > 0 ? rectW : 0.0f;
    const std::vector<STextLine> lines = BreakLines(chars, advance, join, wrap, singleLine);
    out.lineCount = static_cast<int>(lines.size());
    for (const STextLine& l : lines)
        out.size.x = std::max(out.size.x, l.width);
    out.size.y = static_cast<float>(lines.size()) * r.lineHeight;

    // A block taller than the rectangle sticks out: 30 pixels centred in 20 start 5 above rect.y1.
    float top = rect.y1;
    if (format & kDtBottom)
        top = rect.y2 - out.size.y;
    else if (format & kDtVCenter)
        top = rect.y1 + (rectH - out.size.y) * 0.5f;

    const SFontEffect& e = mResource->Effect();
    const bool hasEffect = mResource->HasEffect();
    // The effect's fill colour applies even when effects is 0, which only turns off outline and
    // shadow.
    const std::uint32_t fillColor = Modulate(hasEffect ? e.fillColor : 0xFFFFFFFFu, tint);
    const std::uint32_t outlineColor = Modulate(e.outlineColor, tint);
    const std::uint32_t shadowColor = Modulate(e.shadowColor, tint);
    const bool drawOutline = effects != 0 && hasEffect && e.HasOutline();
    const bool drawShadow = effects != 0 && hasEffect && e.HasShadow();

    std::vector<SFontQuad> passes[3];
    const CFontAtlas& atlas = *out.atlas;
    auto emit = [&](const SGlyphImage& img, float penX, float baseline, std::uint32_t color, EFontPass pass)
    {
        if (img.slot.page < 0)
            return;
        const SFontAtlasPage& page = atlas.GetPage(img.slot.page);
        SFontQuad q;
        q.x0 = penX + static_cast<float>(img.left) * r.stretchX;
        q.y0 = baseline - static_cast<float>(img.top) * r.stretchY;
        q.x1 = q.x0 + static_cast<float>(img.slot.w) * r.stretchX;
        q.y1 = q.y0 + static_cast<float>(img.slot.h) * r.stretchY;
        q.u0 = static_cast<float>(img.slot.x) / static_cast<float>(page.width);
        q.v0 = static_cast<float>(img.slot.y) / static_cast<float>(page.height);
        q.u1 = static_cast<float>(img.slot.x + img.slot.w) / static_cast<float>(page.width);
        q.v1 = static_cast<float>(img.slot.y + img.slot.h) / static_cast<float>(page.height);
        q.color = color;
        q.page = img.slot.page;
        q.pass = pass;
        if (clip != 0)
        {
            const float cx0 = std::max(q.x0, rect.x1), cy0 = std::max(q.y0, rect.y1);
            const float cx1 = std::min(q.x1, rect.x2), cy1 = std::min(q.y1, rect.y2);
            if (cx0 >= cx1 || cy0 >= cy1)
                return;
            // The texture range shrinks in proportion, so the glyph is cropped, not squeezed: a
            // quad from x 10 to 30 with u 0.1 to 0.3, cut at 15, starts at u 0.15. The return
            // above rules out a zero width or height here, and the old corners must stay until u
            // and v are done.
            const float du = (q.u1 - q.u0) / (q.x1 - q.x0), dv = (q.v1 - q.v0) / (q.y1 - q.y0);
            q.u0 += (cx0 - q.x0) * du;
            q.u1 -= (q.x1 - cx1) * du;
            q.v0 += (cy0 - q.y0) * dv;
            q.v1 -= (q.y1 - cy1) * dv;
            q.x0 = cx0;
            q.y0 = cy0;
            q.x1 = cx1;
            q.y1 = cy1;
        }
        passes[static_cast<int>(pass)].push_back(q);
    };

    for (std::size_t li = 0; li < lines.size(); ++li)
    {
        const STextLine& line = lines[li];
        const float lineTop = top + static_cast<float>(li) * r.lineHeight;
        // The face's ink box sits centred in the line box, so a taller line height spaces lines
        // evenly above and below.
        const float baseline =
            std::round(lineTop + (r.lineHeight - (r.ascender + r.descender)) * 0.5f + r.ascender);
        float x = rect.x1;
        if (format & kDtRight)
            x = rect.x2 - line.width;
        else if (format & kDtCenter)
            x = rect.x1 + (rectW - line.width) * 0.5f;
        float pen = std::round(x);
        for (std::size_t i = line.begin; i < line.end; ++i)
        {
            if (i > line.begin)
                pen += join[i];
            if (const SGlyph* g = r.glyphs[i])
            {
                // Only the drawn position is rounded; pen keeps its fraction so errors do not add
                // up. With advances of 7.4, glyphs land at 0, 7 and 15, where rounding each
                // advance would give 14.
                const float px = std::round(pen);
                if (drawShadow)
                {
                    // The outlined image is used when there is one, so the shadow matches the full
                    // silhouette.
                    const SGlyphImage& img = g->outline.slot.page >= 0 ? g->outline : g->fill;
                    emit(img, px + r.shadowX, baseline + r.shadowY, shadowColor, EFontPass::Shadow);
                }
                if (drawOutline)
                    emit(g->outline, px, baseline, outlineColor, EFontPass::Outline);
                emit(g->fill, px, baseline, fillColor, EFontPass::Fill);
            }
            pen += advance[i];
        }
    }
    // Joining the lists here keeps each pass in one run across all lines, in the order of the
    // EFontPass values.
    for (auto& p : passes)
        out.quads.insert(out.quads.end(), p.begin(), p.end());
    return true;
}
} // namespace qelcore
