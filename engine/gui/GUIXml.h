#pragma once
// Readers shared by the form widgets: attributes of a form element (names matched without regard to
// ASCII case, a default when absent), the fixed text fields of the game's records, and the font
// description of a form element (the font is made from it by CreateFontFromDescription).

#include "engine/gui/TextInfo.h"
#include "engine/render/font/FontFromInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

class TiXmlElement;

namespace qelcore
{
class CFont;
class CRenderSystem;
} // namespace qelcore

namespace qelgame
{
bool XmlHas(const TiXmlElement* e, const char* name);
std::wstring XmlText(const TiXmlElement* e, const char* name, std::wstring_view def = {});
// A number of a form element: def when absent; a value outside the range the widgets accept for that
// attribute (docs/gui.md) is def, or the nearest end for Alpha and Value, with a warning naming the
// file and the attribute.
float XmlFloat(const TiXmlElement* e, const char* name, float def);
int XmlInt(const TiXmlElement* e, const char* name, int def);
// An ARGB dword, decimal or 0x-hex.
std::uint32_t XmlColor(const TiXmlElement* e, const char* name, std::uint32_t def);

// Copies src into a 100-unit field: at most 99 units, always terminated.
void CopyField(wchar_t (&dst)[100], std::wstring_view src);

// The font description of an element (the attributes of a font element: Name, RenderName,
// RenderNameShadow, RenderNameEffect, ScaleX, ScaleY, IntervalX, IntervalY, Width, Height, Bold,
// MaxChar, Dynamic, Resource, ScaleRaster); what it leaves out comes from GetDefInitFont().
void ReadFontInfo(const TiXmlElement* e, SInitInfoFont& out);
} // namespace qelgame
