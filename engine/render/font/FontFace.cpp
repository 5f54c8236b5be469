#include "engine/render/font/FontFace.h"

#include "engine/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <iterator>

namespace qelcore
{
namespace
{
// One FreeType library for the process, alive while any face uses it.
std::shared_ptr<FT_LibraryRec_> SharedLibrary()
{
    static std::weak_ptr<FT_LibraryRec_> shared;
    if (auto lib = shared.lock())
        return lib;
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0)
    {
        QEL_LOG_ERROR(L"FreeType does not start");
        return nullptr;
    }
    std::shared_ptr<FT_LibraryRec_> lib(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    shared = lib;
    return lib;
}
} // namespace

std::shared_ptr<CFontFace> CFontFace::FromBytes(std::vector<std::uint8_t> bytes, const std::wstring& source)
{
    std::shared_ptr<CFontFace> face(new CFontFace());
    face->mLibrary = SharedLibrary();
    if (!face->mLibrary)
        return nullptr;
    face->mBytes = std::move(bytes);
    face->mSource = source;
    FT_Face raw = nullptr;
    FT_Error err = FT_New_Memory_Face(face->mLibrary.get(), face->mBytes.data(),
                                      static_cast<FT_Long>(face->mBytes.size()), 0, &raw);
    if (err != 0 || !raw)
    {
        QEL_LOG_ERROR(L"Font file %s is not a font FreeType can read (error %d)", source.c_str(), err);
        return nullptr;
    }
    face->mFace = raw;
    if (!FT_IS_SCALABLE(raw))
    {
        QEL_LOG_ERROR(L"Font file %s has no scalable outlines", source.c_str());
        return nullptr;
    }
    if (const char* damage = face->Damage())
    {
        QEL_LOG_ERROR(L"Font file %s is damaged: %S", source.c_str(), damage);
        return nullptr;
    }
    return face;
}

// FreeType opens a cut or damaged file as long as its table directory reads, and every glyph then
// fails to load and falls back to glyph 0: the captions vanish. So each table must lie wholly in the
// file and the first mapped character's glyph and the last glyph must load.
const char* CFontFace::Damage()
{
    if (mFace->num_glyphs < 2)
        return "it holds no glyphs";
    if (FT_Select_Charmap(mFace, FT_ENCODING_UNICODE) != 0)
        return "it has no Unicode character map";
    // FreeType quietly drops the tables a cut file no longer holds (the glyph outlines first), so the
    // file's own table directory is checked: every table must lie within the file.
    static const char* const kSfntTags[] = {"\x00\x01\x00\x00", "OTTO", "true"};
    const bool sfnt = mBytes.size() >= 12 &&
                      std::any_of(std::begin(kSfntTags), std::end(kSfntTags),
                                  [&](const char* tag) { return std::memcmp(mBytes.data(), tag, 4) == 0; });
    if (sfnt)
    {
        // Big-endian: the table count at 4, then 16-byte records from 12 (tag, checksum, offset, length).
        auto be = [&](std::size_t at, int n)
        {
            std::uint64_t v = 0;
            for (int i = 0; i < n; ++i)
                v = v << 8 | mBytes[at + std::size_t(i)];
            return v;
        };
        const std::size_t count = std::size_t(be(4, 2));
        if (12 + 16 * count > mBytes.size())
            return "its table directory is cut short";
        for (std::size_t i = 0; i < count; ++i)
            if (be(12 + 16 * i + 8, 4) + be(12 + 16 * i + 12, 4) > mBytes.size())
                return "a table runs past the end of the file (the file is cut short)";
    }
    FT_UInt first = 0;
    FT_Get_First_Char(mFace, &first);
    if (first == 0)
        return "its character map maps nothing";
    if (!SetSize(0, 16 * 64))
        return "it takes no size";
    for (FT_UInt glyph : {first, static_cast<FT_UInt>(mFace->num_glyphs - 1)})
        if (FT_Load_Glyph(mFace, glyph, FT_LOAD_NO_BITMAP) != 0)
            return "its glyphs do not load";
    return nullptr;
}

CFontFace::~CFontFace()
{
    if (mFace)
        FT_Done_Face(mFace);
}

unsigned CFontFace::GlyphIndex(char32_t c) const
{
    return FT_Get_Char_Index(mFace, c);
}

bool CFontFace::IsBold() const
{
    return (mFace->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

bool CFontFace::HasKerning() const
{
    return FT_HAS_KERNING(mFace);
}

bool CFontFace::SetSize(long width26, long height26)
{
    if (width26 == mWidth26 && height26 == mHeight26)
        return true;
    if (FT_Set_Char_Size(mFace, width26, height26, 72, 72) != 0)
    {
        QEL_LOG_ERROR(L"Font %s does not take the size %d/64 x %d/64", mSource.c_str(),
                      static_cast<int>(width26), static_cast<int>(height26));
        mWidth26 = mHeight26 = 0;
        return false;
    }
    mWidth26 = width26;
    mHeight26 = height26;
    return true;
}

float CFontFace::Kerning(unsigned left, unsigned right) const
{
    if (!HasKerning() || left == 0 || right == 0)
        return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(mFace, left, right, FT_KERNING_UNFITTED, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / 64.0f;
}

// The face's design values scaled by hand: the size object's rounded metrics would make line
// heights jump by whole pixels between neighbouring sizes.
float CFontFace::Ascender() const
{
    return static_cast<float>(FT_MulFix(mFace->ascender, mFace->size->metrics.y_scale)) / 64.0f;
}

float CFontFace::Descender() const
{
    return static_cast<float>(-FT_MulFix(mFace->descender, mFace->size->metrics.y_scale)) / 64.0f;
}

float CFontFace::LineHeight() const
{
    return static_cast<float>(FT_MulFix(mFace->height, mFace->size->metrics.y_scale)) / 64.0f;
}
} // namespace qelcore
