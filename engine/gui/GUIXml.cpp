#include "engine/gui/GUIXml.h"

#include "engine/base/Log.h"
#include "engine/core/GameCore.h"
#include "engine/render/RenderSystem.h"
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

float XmlFloat(const TiXmlElement* e, const char* name, float def)
{
    return e ? e->AttributeFloat(name, def) : def;
}

int XmlInt(const TiXmlElement* e, const char* name, int def)
{
    return e ? e->AttributeInt(name, def) : def;
}

std::uint32_t XmlColor(const TiXmlElement* e, const char* name, std::uint32_t def)
{
    return static_cast<std::uint32_t>(XmlInt(e, name, static_cast<int>(def)));
}

void CopyField(wchar_t (&dst)[100], std::wstring_view src)
{
    std::size_t n = std::min<std::size_t>(src.size(), 99);
    std::copy_n(src.data(), n, dst);
    dst[n] = L'\0';
}

void ReadFontInfo(const TiXmlElement* e, SInitInfoFont& out)
{
    const SInitInfoFont& def = GetDefInitFont();
    out = SInitInfoFont{};
    if (!e)
    {
        out = def;
        return;
    }
    CopyField(out.Name, XmlText(e, "Name"));
    CopyField(out.RenderName, XmlText(e, "RenderName", def.RenderName));
    CopyField(out.RenderNameShadow, XmlText(e, "RenderNameShadow", def.RenderNameShadow));
    CopyField(out.RenderNameEffect, XmlText(e, "RenderNameEffect", def.RenderNameEffect));
    out.ScaleX = XmlFloat(e, "ScaleX", def.ScaleX);
    out.ScaleY = XmlFloat(e, "ScaleY", def.ScaleY);
    out.IntervalX = XmlInt(e, "IntervalX", def.IntervalX);
    out.IntervalY = XmlInt(e, "IntervalY", def.IntervalY);
    out.Width = XmlInt(e, "Width", 0);
    out.Height = XmlInt(e, "Height", 0);
    out.Bold = XmlInt(e, "Bold", def.Bold);
    out.MaxChar = static_cast<std::uint32_t>(XmlInt(e, "MaxChar", static_cast<int>(def.MaxChar)));
    out.Dynamic = XmlInt(e, "Dynamic", def.Dynamic);
    out.Resource = XmlInt(e, "Resource", def.Resource);
    out.ScaleRaster = XmlInt(e, "ScaleRaster", def.ScaleRaster);
}

} // namespace qelgame
