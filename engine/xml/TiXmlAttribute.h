#pragma once
// One attribute of an element, owned by its document (valid while the document lives and is not
// loaded again). Numbers read in the C locale: IntValue takes the leading decimal or 0x-hex integer and
// keeps its low 32 bits ("4294967295" and "0xFFFFFFFF" give 0xFFFFFFFF), FloatValue the leading
// decimal number; no leading number gives 0. A number beyond a float's range ("1e309") is refused
// with a warning naming the file, the element and the attribute, and the default is used.

#include <string>

namespace pugi
{
struct xml_attribute_struct;
struct xml_node_struct;
} // namespace pugi

class TiXmlDocument;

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
    float FloatValue() const { return FloatValue(0.0f); }
    float FloatValue(float def) const;

private:
    TiXmlAttribute(pugi::xml_attribute_struct* attr, TiXmlDocument* doc, pugi::xml_node_struct* element)
        : mAttr(attr), mDoc(doc), mElement(element)
    {
    }

    pugi::xml_attribute_struct* mAttr;
    TiXmlDocument* mDoc;
    pugi::xml_node_struct* mElement;

    friend class TiXmlDocument;
};
