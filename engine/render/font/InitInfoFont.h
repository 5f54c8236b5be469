#pragma once
// The description of a font as forms and the configuration write it: which registered font, the
// render settings of its passes and the values handed to CreateFontW and the CFont setters. A
// value-initialised record holds the built-in defaults (the values used when the configuration
// gives no Fonts/DefaultInit element). Texts are at most 99 units and always terminated.

#include <cstdint>

namespace qelgame
{
struct SInitInfoFont
{
    wchar_t Name[100] = L"";
    wchar_t RenderName[100] = L"RS_FONTRENDER";
    wchar_t RenderNameShadow[100] = L"RS_FONTRENDER";
    wchar_t RenderNameEffect[100] = L"RS_FONTRENDER";
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    int IntervalX = 1;
    int IntervalY = 1;
    int Width = 0;
    int Height = 0;
    int Bold = 1;
    std::uint32_t MaxChar = 100;
    int Dynamic = 0;
    int Resource = 0;
    int ScaleRaster = 1;
};
} // namespace qelgame
