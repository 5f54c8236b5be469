#pragma once
// A read-only node of a parsed XML document (element, comment, text, declaration or the document).
// Nodes are owned by their TiXmlDocument: every pointer handed out stays valid until the document is
// loaded again or destroyed, and asking twice for the same node gives the same pointer. Names are
// narrow ASCII; values are UTF-8, wide through the ...Utf8 accessors. Lookups that answer a node
// answer null when there is none.

#include <string>

namespace pugi
{
struct xml_node_struct;
}

class TiXmlDocument;
class TiXmlElement;

class TiXmlNode
{
public:
    enum NodeType
    {
        TINYXML_DOCUMENT,
        TINYXML_ELEMENT,
        TINYXML_COMMENT,
        TINYXML_UNKNOWN,
        TINYXML_TEXT,
        TINYXML_DECLARATION,
        TINYXML_TYPECOUNT
    };

    virtual ~TiXmlNode() = default;
    TiXmlNode(const TiXmlNode&) = delete;
    TiXmlNode& operator=(const TiXmlNode&) = delete;

    TiXmlElement* FirstChildElement() const;
    // The first child element whose name equals name without regard to ASCII case.
    TiXmlElement* FirstChildElementUpper(const char* name) const;
    // The next child element after prev (prev null: the first) named name without regard to ASCII case.
    TiXmlElement* IterateChildrenElementUpper(const char* name, const TiXmlNode* prev) const;
    // The next child element after prev (prev null: the first), whatever its name.
    TiXmlElement* IterateChildrenElement(const TiXmlNode* prev) const;
    TiXmlElement* NextSiblingElement() const;
    // The previous node of any type: comments and text count.
    TiXmlNode* PreviousSibling() const;

    // An element's name, a comment's or text's content, exactly as written; the document's file name.
    const char* Value() const;
    std::wstring ValueUtf8() const;
    // This node as an element, or null when it is not one.
    TiXmlElement* ToElement() const;
    int Type() const;
    TiXmlDocument* GetDocument() const { return mDoc; }

protected:
    TiXmlNode(TiXmlDocument* doc, pugi::xml_node_struct* node) : mDoc(doc), mNode(node) {}

    TiXmlDocument* mDoc;
    pugi::xml_node_struct* mNode;

    friend class TiXmlDocument;
};
