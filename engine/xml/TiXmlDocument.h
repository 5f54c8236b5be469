#pragma once
// A parsed XML document (comments kept). Files are read through qelfile::CFileSystem::GetCurrent(),
// in the Xml category unless told otherwise, so a logical path in any letter case and either slash,
// or a bare file name in an Xml folder, is found. LoadFile is false when the file is missing (logged)
// or malformed (the parser's message, line, column and offset logged with the file name). Loading
// again discards every node of the previous load.

#include "engine/base/NameArg.h"
#include "engine/file/FileSystem.h"
#include "engine/xml/TiXmlElement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pugi
{
class xml_document;
struct xml_attribute_struct;
} // namespace pugi

class TiXmlDocument : public TiXmlNode
{
public:
    TiXmlDocument();
    // Remembers the path (wide, or UTF-8) for LoadFile(); loads nothing yet.
    explicit TiXmlDocument(qelcore::NameArg path);
    explicit TiXmlDocument(std::string_view path);
    ~TiXmlDocument() override;

    bool LoadFile(std::uint32_t categoryMask = qelfile::CATEGORY_XML);
    bool LoadFile(qelcore::NameArg path, std::uint32_t categoryMask = qelfile::CATEGORY_XML);
    bool LoadFile(std::string_view path, std::uint32_t categoryMask = qelfile::CATEGORY_XML);
    // Parses bytes already in memory (UTF-8, or UTF-16 with a byte-order mark); nameForLog names them
    // in the log.
    bool LoadFromMemory(const void* data, std::size_t size, qelcore::NameArg nameForLog = L"(memory)");
    bool Parse(std::string_view text) { return LoadFromMemory(text.data(), text.size()); }

    // The first element of the document, or null.
    TiXmlElement* RootElement() const { return FirstChildElement(); }
    const std::wstring& GetFileName() const { return mPath; }
    // What the log calls the document: the file name, or LoadFromMemory's name for it.
    const std::wstring& GetLogName() const { return mLogName; }
    // The parser's message of the last failed load, "" after a successful one.
    const char* ErrorDesc() const { return mError.c_str(); }

private:
    TiXmlNode* Wrap(pugi::xml_node_struct* node);
    TiXmlAttribute* Wrap(pugi::xml_attribute_struct* attr, pugi::xml_node_struct* element);
    void Reset();

    std::wstring mPath;
    std::wstring mLogName;
    std::string mPathUtf8;
    std::string mError;
    std::unique_ptr<pugi::xml_document> mXml;
    std::unordered_map<const void*, std::unique_ptr<TiXmlNode>> mNodes;
    std::unordered_map<const void*, std::unique_ptr<TiXmlAttribute>> mAttributes;

    friend class TiXmlNode;
    friend class TiXmlAttributeSet;
};
