#pragma once
// The attributes of one element, searched by name.

#include "engine/xml/TiXmlAttribute.h"

namespace pugi
{
struct xml_node_struct;
}

class TiXmlDocument;

class TiXmlAttributeSet
{
public:
    TiXmlAttributeSet(const TiXmlAttributeSet&) = delete;
    TiXmlAttributeSet& operator=(const TiXmlAttributeSet&) = delete;

    // The first attribute named name without regard to ASCII case, or null.
    TiXmlAttribute* FindUpper(const char* name) const;
    // The attribute named exactly name, or null.
    TiXmlAttribute* Find(const char* name) const;

private:
    TiXmlAttributeSet(TiXmlDocument* doc, pugi::xml_node_struct* element) : mDoc(doc), mElement(element) {}

    TiXmlDocument* mDoc;
    pugi::xml_node_struct* mElement;

    friend class TiXmlElement;
};
