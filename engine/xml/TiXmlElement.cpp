/*
 * Looks an attribute up by name and converts its value, or answers def without one.
 */
#include "engine/xml/TiXmlElement.h"

std::wstring TiXmlElement::AttributeUtf8(const char* name, std::wstring_view def) const
{
    const TiXmlAttribute* a = mAttributes.FindUpper(name);
    return a ? a->ValueUtf8() : std::wstring(def);
}

int TiXmlElement::AttributeInt(const char* name, int def) const
{
    const TiXmlAttribute* a = mAttributes.FindUpper(name);
    // An attribute that is present but has no leading number gives 0, not def.
    return a ? a->IntValue() : def;
}

float TiXmlElement::AttributeFloat(const char* name, float def) const
{
    const TiXmlAttribute* a = mAttributes.FindUpper(name);
    return a ? a->FloatValue(def) : def;
}
