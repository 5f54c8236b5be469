#pragma once
// One FreeType face over font-file bytes it owns (TrueType or OpenType). Faces are shared by every
// font registered from the same file; the glyph caches that use a face set its size before each use.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace qelcore
{
class CFontFace
{
public:
    // Opens a face from the bytes of a font file (face 0). Null, with an error naming source, when
    // FreeType does not take the bytes, the face is not scalable, or it is damaged (cut short, no
    // Unicode map, glyphs that do not load).
    static std::shared_ptr<CFontFace> FromBytes(std::vector<std::uint8_t> bytes, const std::wstring& source);
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    const std::wstring& Source() const { return mSource; }
    // Glyph index of a code point, 0 when the face lacks it.
    unsigned GlyphIndex(char32_t c) const;
    bool IsBold() const;
    bool HasKerning() const;
    // Sets the em size in 26.6 pixels horizontally and vertically; cheap when unchanged.
    bool SetSize(long width26, long height26);
    // Kerning between two glyph indices at the current size, in pixels (0 without kerning data).
    float Kerning(unsigned left, unsigned right) const;
    // Ascender (above the baseline, positive), descender (below, positive) and natural line height
    // at the current size, in pixels.
    float Ascender() const;
    float Descender() const;
    float LineHeight() const;

    FT_FaceRec_* Handle() const { return mFace; }
    FT_LibraryRec_* Library() const { return mLibrary.get(); }

private:
    CFontFace() = default;
    // Why the open face cannot be used, or null.
    const char* Damage();

    std::shared_ptr<FT_LibraryRec_> mLibrary;
    std::vector<std::uint8_t> mBytes; // FreeType reads the face from this memory for its whole life
    FT_FaceRec_* mFace = nullptr;
    std::wstring mSource;
    long mWidth26 = 0, mHeight26 = 0;
};
} // namespace qelcore
