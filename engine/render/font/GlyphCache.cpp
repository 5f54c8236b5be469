#include "engine/render/font/GlyphCache.h"

#include "engine/base/Log.h"
#include "engine/render/font/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

namespace qelcore
{
namespace
{
// Light hinting sharpens horizontal stems without moving advances, so measured widths scale
// smoothly with the size; embedded bitmaps are skipped because they cannot be outlined.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// Renders a glyph object to coverage and stores it; the glyph is consumed.
SGlyphImage StoreGlyph(FT_Glyph glyph, CFontAtlas& atlas)
{
    SGlyphImage image;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0)
    {
        FT_Done_Glyph(glyph);
        return image;
    }
    auto* bmp = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& b = bmp->bitmap;
    if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.width > 0 && b.rows > 0)
    {
        const int w = static_cast<int>(b.width), h = static_cast<int>(b.rows);
        // A negative pitch means rows are stored bottom-up; start from the top row either way.
        const std::uint8_t* top =
            b.pitch >= 0 ? b.buffer : b.buffer + static_cast<std::ptrdiff_t>(h - 1) * -b.pitch;
        image.slot = atlas.Insert(w, h, top, b.pitch);
        image.left = bmp->left;
        image.top = bmp->top;
    }
    FT_Done_Glyph(glyph);
    return image;
}
} // namespace

CGlyphCache::CGlyphCache(std::vector<std::shared_ptr<CFontFace>> faces, const SGlyphStyle& style)
    : mFaces(std::move(faces)), mStyle(style), mAtlas(std::make_shared<CFontAtlas>())
{
    if (!mFaces.empty() && mFaces[0]->SetSize(mStyle.width26, mStyle.height26))
    {
        mAscender = mFaces[0]->Ascender();
        mDescender = mFaces[0]->Descender();
        mLineHeight = mFaces[0]->LineHeight();
    }
}

const SGlyph* CGlyphCache::Get(char32_t c)
{
    auto it = mGlyphs.find(c);
    if (it != mGlyphs.end())
        return &it->second;
    if (mFaces.empty())
        return nullptr;
    SGlyph glyph;
    if (!Rasterise(c, glyph))
    {
        // Keep an empty glyph so that a failing code point is tried (and logged) only once.
        glyph = SGlyph{};
    }
    return &mGlyphs.emplace(c, glyph).first->second;
}

bool CGlyphCache::Rasterise(char32_t c, SGlyph& out)
{
    out.face = 0;
    out.index = 0;
    for (std::size_t i = 0; i < mFaces.size(); ++i)
    {
        if (unsigned gi = mFaces[i]->GlyphIndex(c))
        {
            out.face = static_cast<int>(i);
            out.index = gi;
            break;
        }
    }
    CFontFace& face = *mFaces[static_cast<std::size_t>(out.face)];
    if (!face.SetSize(mStyle.width26, mStyle.height26))
        return false;
    FT_Face ft = face.Handle();
    if (FT_Load_Glyph(ft, out.index, kLoadFlags) != 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    {
        QEL_LOG_WARNING(L"Font %s: no outline for character U+%04X", face.Source().c_str(),
                        static_cast<unsigned>(c));
        return false;
    }
    FT_GlyphSlot slot = ft->glyph;
    out.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    if (mStyle.bold && !face.IsBold())
    {
        // The strength FreeType's own synthetic bold uses: 1/24 em.
        FT_Pos strength = FT_MulFix(ft->units_per_EM, ft->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&slot->outline, strength);
        out.advance += static_cast<float>(strength) / 64.0f;
    }

    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0)
        return false;
    if (mStyle.outline26 > 0)
    {
        FT_Glyph stroked = nullptr;
        FT_Stroker stroker = nullptr;
        if (FT_Glyph_Copy(glyph, &stroked) == 0 && FT_Stroker_New(face.Library(), &stroker) == 0)
        {
            FT_Stroker_Set(stroker, mStyle.outline26, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // The outside border of a closed contour is the glyph grown by the radius.
            if (FT_Glyph_StrokeBorder(&stroked, stroker, 0, 1) == 0)
            {
                out.outline = StoreGlyph(stroked, *mAtlas);
                stroked = nullptr;
            }
        }
        if (stroker)
            FT_Stroker_Done(stroker);
        if (stroked)
            FT_Done_Glyph(stroked);
    }
    out.fill = StoreGlyph(glyph, *mAtlas);
    return true;
}

float CGlyphCache::Kerning(const SGlyph& left, const SGlyph& right)
{
    if (left.face != right.face)
        return 0;
    CFontFace& face = *mFaces[static_cast<std::size_t>(left.face)];
    if (!face.HasKerning())
        return 0;
    const std::uint64_t key = (static_cast<std::uint64_t>(left.face) << 48) |
                              (static_cast<std::uint64_t>(left.index) << 24) | right.index;
    auto it = mKerning.find(key);
    if (it != mKerning.end())
        return it->second;
    float k = face.SetSize(mStyle.width26, mStyle.height26) ? face.Kerning(left.index, right.index) : 0.0f;
    mKerning.emplace(key, k);
    return k;
}
} // namespace qelcore
