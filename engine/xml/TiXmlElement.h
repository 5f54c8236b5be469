#pragma once
// An element node with its attributes. The Attribute* helpers look the name up without regard to
// ASCII case and answer def when the attribute is absent (AttributeFloat also when its number is beyond
// a float's range, with a warning).

#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlNode.h"

#include <string>
#include <string_view>

class TiXmlElement : public TiXmlNode
{
public:
    TiXmlAttributeSet& Attributes() const { return mAttributes; }

    std::wstring AttributeUtf8(const char* name, std::wstring_view def = {}) const;
    int AttributeInt(const char* name, int def = 0) const;
    float AttributeFloat(const char* name, float def = 0.0f) const;

private:
    TiXmlElement(TiXmlDocument* doc, pugi::xml_node_struct* node)
        : TiXmlNode(doc, node), mAttributes(doc, node)
    {
    }

    mutable TiXmlAttributeSet mAttributes;

    friend class TiXmlDocument;
};
