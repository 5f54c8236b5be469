#include "engine/xml/TiXmlAttribute.h"

#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"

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

float TiXmlAttribute::FloatValue() const
{
    return qelcore::ParseFloatC(std::string_view(Value()));
}
