/*
 * Reads attributes with defaults and keeps numbers within the limits of a table. XmlFloat and
 * XmlInt look names up in the form table, while ReadFontInfo uses a tighter font table for sizes,
 * scales and intervals. Both routes end in InRange, which passes a value through or replaces it
 * with a warning. A null element or a missing attribute yields the caller's default, which is not
 * checked against the range.
 */
#include "engine/gui/GUIXml.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>

namespace qelgame
{
bool XmlHas(const TiXmlElement* e, const char* name)
{
    return e && e->Attributes().FindUpper(name) != nullptr;
}

std::wstring XmlText(const TiXmlElement* e, const char* name, std::wstring_view def)
{
    return e ? e->AttributeUtf8(name, def) : std::wstring(def);
}

namespace
{
// What a form accepts for a number attribute. Out of range it is the caller's default, or the nearest
// end of the range when clamp is set; either way with a warning naming the file and the attribute.
struct SXmlRange
{
    const char* name;
    double min;
    double max;
    bool clamp;
};
// A hundred screens of the design area in any direction: enough for any layout, small enough that
// the matrices built from it stay finite.
constexpr double kFar = 100000.0;
// A name without an entry here is accepted with whatever value it has. Alpha and Value are the
// entries that clamp; the others fall back to the caller's default.
constexpr SXmlRange kFormRanges[] = {
    {"X", -kFar, kFar, false},      {"Y", -kFar, kFar, false},      {"Z", -kFar, kFar, false},
    {"ScaleX", -1000, 1000, false}, {"ScaleY", -1000, 1000, false}, {"ScaleZ", -1000, 1000, false},
    {"Alpha", 0, 1, true},          {"Value", 0, 1, true},          {"Width", 0, kFar, false},
    {"Height", 0, kFar, false},     {"MaxWidth", 0, kFar, false},   {"Padding", 0, kFar, false},
    {"Spacing", 0, kFar, false},    {"MinWidth", 0, kFar, false},   {"MinHeight", 0, kFar, false},
    {"RowHeight", 1, kFar, false},  {"U1", -1000, 1000, false},     {"V1", -1000, 1000, false},
    {"U2", -1000, 1000, false},     {"V2", -1000, 1000, false},     {"HitX1", -kFar, kFar, false},
    {"HitZ1", -kFar, kFar, false},  {"HitX2", -kFar, kFar, false},  {"HitZ2", -kFar, kFar, false},
    {"MinX", -kFar, kFar, false},   {"MaxX", -kFar, kFar, false},   {"HAlign", 0, 2, false},
    {"VAlign", 0, 8, false},        {"MaxLength", 0, 65536, false}, {"TimeChar", 0, 60, false},
    {"TimeMin", 0, 3600, false},    {"FadeTime", 0, 60, false},
};
// A font description: glyphs are rasterised at its size, so the size is bounded tighter.
constexpr SXmlRange kFontRanges[] = {
    {"ScaleX", 0, 100, false},         {"ScaleY", 0, 100, false}, {"IntervalX", -1000, 1000, false},
    {"IntervalY", -1000, 1000, false}, {"Width", 0, 512, false},  {"Height", 0, 512, false},
};

// Names match without regard to ASCII case. The same name can have different limits in the two
// tables: Width goes up to 100000 in a form but 512 in a font. Null means no limit.
template <std::size_t N> const SXmlRange* FindRange(const SXmlRange (&table)[N], const char* name)
{
    for (const SXmlRange& r : table)
        if (qelcore::StrICmpAscii(r.name, name) == 0)
            return &r;
    return nullptr;
}

// The attribute must exist, since the warning dereferences its lookup unchecked; ReadFloat and
// ReadInt make sure of that with XmlHas.
template <typename T> T InRange(const TiXmlElement* e, const char* name, T v, T def, const SXmlRange* range)
{
    // The limits themselves are allowed. A NaN fails both comparisons and so counts as out of
    // range.
    if (!range || (double(v) >= range->min && double(v) <= range->max))
        return v;
    // Alpha 1.5 becomes 1 and Alpha -0.2 becomes 0, while Width -20 becomes the caller's default,
    // not 0.
    const T used = range->clamp ? static_cast<T>(double(v) < range->min ? range->min : range->max) : def;
    const TiXmlDocument* doc = e->GetDocument();
    QEL_LOG_WARNING(
        L"%s: %S=\"%S\" of <%S> is out of %g..%g; %g is used.", doc ? doc->GetLogName().c_str() : L"(xml)",
        name, e->Attributes().FindUpper(name)->Value(), e->Value(), range->min, range->max, double(used));
    return used;
}

template <std::size_t N>
float ReadFloat(const TiXmlElement* e, const char* name, float def, const SXmlRange (&table)[N])
{
    if (!XmlHas(e, name))
        return def;
    return InRange(e, name, e->AttributeFloat(name, def), def, FindRange(table, name));
}

template <std::size_t N>
int ReadInt(const TiXmlElement* e, const char* name, int def, const SXmlRange (&table)[N])
{
    if (!XmlHas(e, name))
        return def;
    return InRange(e, name, e->AttributeInt(name, def), def, FindRange(table, name));
}
} // namespace

float XmlFloat(const TiXmlElement* e, const char* name, float def)
{
    return ReadFloat(e, name, def, kFormRanges);
}

int XmlInt(const TiXmlElement* e, const char* name, int def)
{
    return ReadInt(e, name, def, kFormRanges);
}

// The colour travels through a signed int and back with its bits unchanged: a default of
// 0xFF000000 is -16777216 on the way and 0xFF000000 again at the end.
std::uint32_t XmlColor(const TiXmlElement* e, const char* name, std::uint32_t def)
{
    return static_cast<std::uint32_t>(XmlInt(e, name, static_cast<int>(def)));
}

// Longer text is cut so that the terminator fits: of 150 characters the first 99 are kept and the
// zero goes into the last element. Elements after the terminator are left as they were.
void CopyField(wchar_t (&dst)[100], std::wstring_view src)
{
    std::size_t n = std::min<std::size_t>(src.size(), 99);
    std::copy_n(src.data(), n, dst);
    dst[n] = L'\0';
}

// Fills out completely, so nothing of its earlier content survives. A null element gives the
// default font whole, its name included; otherwise attributes that are absent are filled one by
// one.
void ReadFontInfo(const TiXmlElement* e, SInitInfoFont& out)
{
    const SInitInfoFont& def = GetDefInitFont();
    out = SInitInfoFont{};
    if (!e)
    {
        out = def;
        return;
    }
    // Name does not fall back to the default font's name: without the attribute it is empty.
    CopyField(out.Name, XmlText(e, "Name"));
    CopyField(out.RenderName, XmlText(e, "RenderName", def.RenderName));
    CopyField(out.RenderNameShadow, XmlText(e, "RenderNameShadow", def.RenderNameShadow));
    CopyField(out.RenderNameEffect, XmlText(e, "RenderNameEffect", def.RenderNameEffect));
    out.ScaleX = ReadFloat(e, "ScaleX", def.ScaleX, kFontRanges);
    out.ScaleY = ReadFloat(e, "ScaleY", def.ScaleY, kFontRanges);
    out.IntervalX = ReadInt(e, "IntervalX", def.IntervalX, kFontRanges);
    out.IntervalY = ReadInt(e, "IntervalY", def.IntervalY, kFontRanges);
    // Width and Height fall back to 0 instead of the default font's size, unlike the scales and
    // intervals above.
    out.Width = ReadInt(e, "Width", 0, kFontRanges);
    out.Height = ReadInt(e, "Height", 0, kFontRanges);
    // These names have no entry in the form table, so their integers are taken without a range
    // check.
    out.Bold = XmlInt(e, "Bold", def.Bold);
    out.MaxChar = static_cast<std::uint32_t>(XmlInt(e, "MaxChar", static_cast<int>(def.MaxChar)));
    out.Dynamic = XmlInt(e, "Dynamic", def.Dynamic);
    out.Resource = XmlInt(e, "Resource", def.Resource);
    out.ScaleRaster = XmlInt(e, "ScaleRaster", def.ScaleRaster);
}

} // namespace qelgame
