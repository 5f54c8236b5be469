#pragma once
// One attribute of an element, owned by its document (valid while the document lives and is not
// loaded again). Numbers read in the C locale: IntValue takes the leading decimal or 0x-hex integer and
// keeps its low 32 bits ("4294967295" and "0xFFFFFFFF" give 0xFFFFFFFF), FloatValue the leading
// decimal number; no leading number gives 0.

#include <string>

namespace pugi
{
struct xml_attribute_struct;
}

class TiXmlAttribute
{
public:
    TiXmlAttribute(const TiXmlAttribute&) = delete;
    TiXmlAttribute& operator=(const TiXmlAttribute&) = delete;

    const char* Name() const;
    // UTF-8, entities resolved.
    const char* Value() const;
    std::wstring ValueUtf8() const;
    int IntValue() const;
    float FloatValue() const;

private:
    explicit TiXmlAttribute(pugi::xml_attribute_struct* attr) : mAttr(attr) {}

    pugi::xml_attribute_struct* mAttr;

    friend class TiXmlDocument;
};
