#pragma once
// The two small XML files that describe a registered font beside its TrueType/OpenType file:
// the metrics file (the design pixel size, line height and letter spacing) and the effect file
// (fill colour, outline and shadow). Both are read from bytes so that the caller decides where
// the files come from. Element and attribute names match without regard to ASCII case; numbers
// parse in the C locale; colours are ARGB dwords written in decimal or 0x-hex.

#include <cstdint>
#include <string>
#include <vector>

namespace qelcore
{
struct SFontMetrics
{
    float pixelSize = 0;     // em size in design pixels; always > 0 in a parsed file
    float lineHeight = 0;    // distance between baselines in design pixels; 0 = the face's own
    float letterSpacing = 0; // extra design pixels between two characters of a line
};

struct SFontEffect
{
    std::uint32_t fillColor = 0xFFFFFFFF;
    float outlineWidth = 0; // design pixels around the glyph; 0 = no outline pass
    std::uint32_t outlineColor = 0xFF000000;
    float shadowX = 0, shadowY = 0; // design pixels, x right, y down; both 0 = no shadow pass
    std::uint32_t shadowColor = 0x80000000;

    bool HasOutline() const { return outlineWidth > 0; }
    bool HasShadow() const { return shadowX != 0 || shadowY != 0; }
};

// Parses a metrics file. False (with a log line naming source) when the XML is malformed, the root
// is not FontMetrics or PixelSize is missing or not positive; out is then untouched.
bool ParseFontMetrics(const std::vector<std::uint8_t>& bytes, const std::wstring& source, SFontMetrics& out);

// Parses an effect file; missing elements keep the defaults above. False (logged) when the XML is
// malformed or the root is not FontEffect; out is then untouched.
bool ParseFontEffect(const std::vector<std::uint8_t>& bytes, const std::wstring& source, SFontEffect& out);
} // namespace qelcore
