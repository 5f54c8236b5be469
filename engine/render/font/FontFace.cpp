#include "engine/render/font/FontFace.h"

#include "engine/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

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
    FT_Select_Charmap(raw, FT_ENCODING_UNICODE);
    return face;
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
