/*
 * Moves through the pugixml tree from the stored handle and turns the node it finds into the
 * document's cached wrapper. Two helpers skip comments, text and other non-elements for the
 * element lookups. A null pugixml handle answers null for its children and siblings, so an
 * unloaded document or the end of a list needs no special case.
 */
#include "engine/xml/TiXmlNode.h"

#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/xml/TiXmlDocument.h"

#include <pugixml.hpp>

namespace
{
// Returns n itself when it already is an element, so a caller that wants the next one must pass
// the sibling.
pugi::xml_node NextElement(pugi::xml_node n)
{
    while (n && n.type() != pugi::node_element)
        n = n.next_sibling();
    return n;
}

pugi::xml_node NextElementNamed(pugi::xml_node n, const char* name)
{
    // Stepping to next_sibling before the search keeps the loop from finding the same element
    // again.
    for (n = NextElement(n); n; n = NextElement(n.next_sibling()))
        if (qelcore::StrICmpAscii(n.name(), name ? name : "") == 0)
            return n;
    return {};
}
} // namespace

TiXmlElement* TiXmlNode::FirstChildElement() const
{
    pugi::xml_node n = NextElement(pugi::xml_node(mNode).first_child());
    return n ? mDoc->Wrap(n.internal_object())->ToElement() : nullptr;
}

TiXmlElement* TiXmlNode::FirstChildElementUpper(const char* name) const
{
    pugi::xml_node n = NextElementNamed(pugi::xml_node(mNode).first_child(), name);
    return n ? mDoc->Wrap(n.internal_object())->ToElement() : nullptr;
}

TiXmlElement* TiXmlNode::IterateChildrenElementUpper(const char* name, const TiXmlNode* prev) const
{
    // With prev given, the search follows prev's siblings and does not look at mNode, so prev must
    // be a child of this node.
    pugi::xml_node start =
        prev ? pugi::xml_node(prev->mNode).next_sibling() : pugi::xml_node(mNode).first_child();
    pugi::xml_node n = NextElementNamed(start, name);
    return n ? mDoc->Wrap(n.internal_object())->ToElement() : nullptr;
}

TiXmlElement* TiXmlNode::IterateChildrenElement(const TiXmlNode* prev) const
{
    // Passing each result back as prev walks the children: in "<a/>text<b/>" null gives a, a gives
    // b, and b gives null.
    pugi::xml_node start =
        prev ? pugi::xml_node(prev->mNode).next_sibling() : pugi::xml_node(mNode).first_child();
    pugi::xml_node n = NextElement(start);
    return n ? mDoc->Wrap(n.internal_object())->ToElement() : nullptr;
}

TiXmlElement* TiXmlNode::NextSiblingElement() const
{
    pugi::xml_node n = NextElement(pugi::xml_node(mNode).next_sibling());
    return n ? mDoc->Wrap(n.internal_object())->ToElement() : nullptr;
}

TiXmlNode* TiXmlNode::PreviousSibling() const
{
    // Not filtered, so the result may be a comment or text, for which ToElement answers null.
    pugi::xml_node n = pugi::xml_node(mNode).previous_sibling();
    return n ? mDoc->Wrap(n.internal_object()) : nullptr;
}

const char* TiXmlNode::Value() const
{
    pugi::xml_node n(mNode);
    switch (n.type())
    {
    case pugi::node_document:
        return mDoc->mPathUtf8.c_str();
    case pugi::node_element:
    case pugi::node_declaration:
    case pugi::node_pi:
        // pugixml keeps the text of these kinds as a name, while comments and text have a value
        // instead.
        return n.name();
    default:
        return n.value();
    }
}

std::wstring TiXmlNode::ValueUtf8() const
{
    return qelcore::Utf8ToWide(Value());
}

TiXmlElement* TiXmlNode::ToElement() const
{
    // Element nodes are always created as TiXmlElement by their document.
    return Type() == TINYXML_ELEMENT ? static_cast<TiXmlElement*>(const_cast<TiXmlNode*>(this)) : nullptr;
}

int TiXmlNode::Type() const
{
    switch (pugi::xml_node(mNode).type())
    {
    case pugi::node_document:
        return TINYXML_DOCUMENT;
    case pugi::node_element:
        return TINYXML_ELEMENT;
    case pugi::node_comment:
        return TINYXML_COMMENT;
    case pugi::node_pcdata:
    case pugi::node_cdata:
        return TINYXML_TEXT;
    case pugi::node_declaration:
        return TINYXML_DECLARATION;
    // Also taken by the null node of a document that is not loaded.
    default:
        return TINYXML_UNKNOWN;
    }
}
