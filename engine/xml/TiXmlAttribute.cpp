/*
 * Wraps the stored pugixml handle anew for each call and converts the attribute's text to wide
 * text or a number on request, keeping no converted copy.
 */
#include "engine/xml/TiXmlAttribute.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/xml/TiXmlDocument.h"

#include <pugixml.hpp>

const char* TiXmlAttribute::Name() const
{
    return pugi::xml_attribute(mAttr).name();
}

const char* TiXmlAttribute::Value() const
{
    return pugi::xml_attribute(mAttr).value();
}

std::wstring TiXmlAttribute::ValueUtf8() const
{
    return qelcore::Utf8ToWide(Value());
}

int TiXmlAttribute::IntValue() const
{
    return qelcore::ParseIntC(std::string_view(Value()));
}

float TiXmlAttribute::FloatValue(float def) const
{
    float v = 0.0f;
    // Only an out-of-range number yields def: FloatValue(5) on "1e309" gives 5, but on "abc" it
    // gives 0.
    if (qelcore::ParseFloatChecked(std::string_view(Value()), v) != qelcore::ENumberParse::OutOfRange)
        return v;
    QEL_LOG_WARNING(L"%s: %S=\"%S\" of <%S> is not a finite number; %g is used.",
                    mDoc ? mDoc->GetLogName().c_str() : L"(xml)", Name(), Value(),
                    pugi::xml_node(mElement).name(), double(def));
    return def;
}
