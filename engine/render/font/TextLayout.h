#pragma once
// What a laid-out text is: textured glyph quads in back-buffer pixels, grouped in drawing order by
// pass (shadow, outline, fill), each with its atlas page, uv rectangle and colour. The renderer
// binds the font's render setting of each pass and the page texture and draws the quads as they
// come. Also the line breaking that measuring and drawing share.

#include "engine/math/Vec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qelcore
{
class CFontAtlas;

// The Windows DT_ codes the drawing calls take.
enum : int
{
    kDtLeft = 0x00,
    kDtCenter = 0x01,
    kDtRight = 0x02,
    kDtVCenter = 0x04,
    kDtBottom = 0x08,
    kDtWordBreak = 0x10,
    kDtSingleLine = 0x20,
};

enum class EFontPass : int
{
    Shadow = 0,
    Outline = 1,
    Fill = 2,
};

struct SFontQuad
{
    float x0, y0, x1, y1; // back-buffer pixels, y down
    float u0, v0, u1, v1; // atlas page coordinates, v down
    std::uint32_t color;  // ARGB
    int page;             // page of SFontLayout::atlas
    EFontPass pass;
};

struct SFontLayout
{
    std::shared_ptr<CFontAtlas> atlas;
    std::vector<SFontQuad> quads;     // every shadow quad, then every outline quad, then every fill quad
    int renderSetings[3] = {0, 0, 0}; // by pass: the font's shadow, effect and normal setting ids
    qelmath::Vec2<float> size;        // widest line and height of all lines, pixels
    int lineCount = 0;
};

struct STextLine
{
    std::size_t begin = 0, end = 0; // characters [begin, end), trailing blanks left out
    float width = 0;                // pixels
};

bool IsBlank(wchar_t c);

// Breaks text into lines: at every '\n' (unless singleLine), and, when wrapWidth > 0, greedily at
// blanks so that no line is wider than wrapWidth; a word wider than a line is broken between
// characters. advance[i] is the pen move of character i, join[i] the extra move (kerning and letter
// spacing) between character i-1 and i on the same line. Blanks at a wrap point belong to no line.
// An empty text has no line.
std::vector<STextLine> BreakLines(std::wstring_view text, const std::vector<float>& advance,
                                  const std::vector<float>& join, float wrapWidth, bool singleLine);
} // namespace qelcore
