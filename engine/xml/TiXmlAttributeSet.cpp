/*
 * Walks the element's attributes in document order and returns the match through the document's
 * cache, so repeated lookups give the same wrapper.
 */
#include "engine/xml/TiXmlAttributeSet.h"

#include "engine/base/StringUtil.h"
#include "engine/xml/TiXmlDocument.h"

#include <cstring>
#include <pugixml.hpp>

TiXmlAttribute* TiXmlAttributeSet::FindUpper(const char* name) const
{
    // With both "Name" and "NAME" present the earlier one wins. A null name is compared as "".
    for (pugi::xml_attribute a = pugi::xml_node(mElement).first_attribute(); a; a = a.next_attribute())
        if (qelcore::StrICmpAscii(a.name(), name ? name : "") == 0)
            return mDoc->Wrap(a.internal_object(), mElement);
    return nullptr;
}

TiXmlAttribute* TiXmlAttributeSet::Find(const char* name) const
{
    for (pugi::xml_attribute a = pugi::xml_node(mElement).first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(a.name(), name ? name : "") == 0)
            return mDoc->Wrap(a.internal_object(), mElement);
    return nullptr;
}
