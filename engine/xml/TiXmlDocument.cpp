/*
 * Parses XML with pugixml and wraps its nodes and attributes on demand in objects the document
 * owns. The LoadFile overloads store the path in both encodings and end in LoadFromMemory. The
 * document is itself the wrapper of the tree's root, and its mNode stays null until a parse
 * succeeds, so lookups on an unloaded document find nothing.
 */
#include "engine/xml/TiXmlDocument.h"

#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"

#include <algorithm>
#include <pugixml.hpp>

namespace
{
// Comments are kept: a comment before an element may name it.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration;
} // namespace

TiXmlDocument::TiXmlDocument() : TiXmlNode(this, nullptr) {}

TiXmlDocument::TiXmlDocument(qelcore::NameArg path) : TiXmlDocument()
{
    mPath = path;
    mPathUtf8 = qelcore::WideToUtf8(path);
}

TiXmlDocument::TiXmlDocument(std::string_view path) : TiXmlDocument()
{
    mPathUtf8 = path;
    mPath = qelcore::Utf8ToWide(path);
}

// Defined here because destroying mXml needs the complete pugi::xml_document type, which the
// header only declares.
TiXmlDocument::~TiXmlDocument() = default;

void TiXmlDocument::Reset()
{
    // The wrappers hold pointers into the tree and the maps are keyed by its addresses, which a
    // later tree may reuse, so no entry may survive the tree.
    mNodes.clear();
    mAttributes.clear();
    mXml.reset();
    mNode = nullptr;
    mError.clear();
}

bool TiXmlDocument::LoadFile(std::uint32_t categoryMask)
{
    // Done before reading, so a missing file also discards the previous content.
    Reset();
    std::optional<std::vector<std::uint8_t>> bytes =
        qelfile::CFileSystem::GetCurrent().ReadFile(mPath, categoryMask, true);
    if (!bytes)
    {
        mError = "file not found";
        QEL_LOG_ERROR(L"Xml file not found: %s", mPath.c_str());
        return false;
    }
    return LoadFromMemory(bytes->data(), bytes->size(), mPath);
}

bool TiXmlDocument::LoadFile(qelcore::NameArg path, std::uint32_t categoryMask)
{
    mPath = path;
    mPathUtf8 = qelcore::WideToUtf8(path);
    return LoadFile(categoryMask);
}

bool TiXmlDocument::LoadFile(std::string_view path, std::uint32_t categoryMask)
{
    mPathUtf8 = path;
    mPath = qelcore::Utf8ToWide(path);
    return LoadFile(categoryMask);
}

bool TiXmlDocument::LoadFromMemory(const void* data, std::size_t size, qelcore::NameArg nameForLog)
{
    Reset();
    mLogName = nameForLog;
    auto xml = std::make_unique<pugi::xml_document>();
    // Null data is parsed as empty input. load_buffer works on its own copy, so LoadFile may free
    // its bytes afterwards.
    const pugi::xml_parse_result result =
        xml->load_buffer(data ? data : "", data ? size : 0, kParseOptions, pugi::encoding_auto);
    if (!result)
    {
        // Line and column of the offset; exact for UTF-8 input, which is what the data holds.
        const char* text = static_cast<const char*>(data);
        const std::size_t end =
            std::min<std::size_t>(std::size_t(std::max<std::ptrdiff_t>(result.offset, 0)), size);
        int line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < end; ++i)
            if (text[i] == '\n')
            {
                ++line;
                lineStart = i + 1;
            }
        mError = result.description();
        QEL_LOG_ERROR(L"Xml file %s: %S at line %d, column %d (offset %d)", std::wstring(nameForLog).c_str(),
                      result.description(), line, int(end - lineStart) + 1, int(result.offset));
        return false;
    }
    // The tree is kept only after success; a failed load leaves the document empty.
    mXml = std::move(xml);
    mNode = mXml->internal_object();
    return true;
}

TiXmlNode* TiXmlDocument::Wrap(pugi::xml_node_struct* node)
{
    if (node == mNode)
        return this;
    // The first request creates an empty slot and fills it; later ones find the same object, whose
    // address does not change when the map grows.
    std::unique_ptr<TiXmlNode>& slot = mNodes[node];
    if (!slot)
        slot.reset(pugi::xml_node(node).type() == pugi::node_element ? new TiXmlElement(this, node)
                                                                     : new TiXmlNode(this, node));
    return slot.get();
}

TiXmlAttribute* TiXmlDocument::Wrap(pugi::xml_attribute_struct* attr, pugi::xml_node_struct* element)
{
    std::unique_ptr<TiXmlAttribute>& slot = mAttributes[attr];
    if (!slot)
        slot.reset(new TiXmlAttribute(attr, this, element));
    return slot.get();
}
