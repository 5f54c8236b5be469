#pragma once
// The glyphs of one font (a chain of faces) at one raster size and style, rasterised on first use
// into the cache's own atlas. A code point takes its glyph from the first face of the chain that has
// it; one that no face has draws the first face's missing-glyph box, so text is never dropped.

#include "engine/render/font/FontAtlas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qelcore
{
class CFontFace;

struct SGlyphStyle
{
    long width26 = 0, height26 = 0; // em size in 26.6 pixels
    bool bold = false;              // embolden faces that are not bold themselves
    long outline26 = 0;             // outline radius in 26.6 pixels; 0 = no outline image

    auto operator<=>(const SGlyphStyle&) const = default;
};

struct SGlyphImage
{
    SAtlasSlot slot;
    int left = 0, top = 0; // pixel offset of the image from the pen: right, and up from the baseline
};

struct SGlyph
{
    int face = 0;
    unsigned index = 0;
    float advance = 0; // pixels
    SGlyphImage fill, outline;
};

class CGlyphCache
{
public:
    CGlyphCache(std::vector<std::shared_ptr<CFontFace>> faces, const SGlyphStyle& style);

    // The glyph of a code point, rasterised now if it is new. Never null while the chain has a face.
    const SGlyph* Get(char32_t c);
    // Kerning of a pair, in pixels; 0 across faces or without kerning data.
    float Kerning(const SGlyph& left, const SGlyph& right);

    // Line metrics of the first face at this size, in pixels.
    float Ascender() const { return mAscender; }
    float Descender() const { return mDescender; }
    float LineHeight() const { return mLineHeight; }

    const SGlyphStyle& Style() const { return mStyle; }
    const std::shared_ptr<CFontAtlas>& Atlas() const { return mAtlas; }

private:
    bool Rasterise(char32_t c, SGlyph& out);

    std::vector<std::shared_ptr<CFontFace>> mFaces;
    SGlyphStyle mStyle;
    std::shared_ptr<CFontAtlas> mAtlas;
    std::unordered_map<char32_t, SGlyph> mGlyphs;
    std::map<std::uint64_t, float> mKerning;
    float mAscender = 0, mDescender = 0, mLineHeight = 0;
};
} // namespace qelcore
