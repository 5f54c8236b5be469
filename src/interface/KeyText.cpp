#include "src/interface/KeyText.h"

#include "engine/base/StringUtil.h"
#include "engine/xml/TiXmlElement.h"

#include <string>

namespace
{
std::wstring AttrText(const TiXmlElement* e, const char* name)
{
    const TiXmlAttribute* a = e ? e->Attributes().FindUpper(name) : nullptr;
    return a ? a->ValueUtf8() : std::wstring();
}
} // namespace

void ReadKeyTextAttribute(qelgame::SInitInfoKeyText& out, const TiXmlElement* element,
                          const wchar_t* defaultTable, const char* attribute)
{
    qelcore::CopyTruncate(out.table, std::size(out.table), defaultTable ? defaultTable : L"");
    qelcore::CopyTruncate(out.key, std::size(out.key), AttrText(element, attribute));
}

void ReadKeyTextElement(qelgame::SInitInfoKeyText& out, const TiXmlElement* element,
                        const wchar_t* defaultTable)
{
    const std::wstring table = AttrText(element, "KeyText");
    qelcore::CopyTruncate(out.table, std::size(out.table),
                          table.empty() ? std::wstring_view(defaultTable ? defaultTable : L"") : table);
    qelcore::CopyTruncate(out.key, std::size(out.key), AttrText(element, "NameText"));
}

bool IsKeyTextEmpty(const qelgame::SInitInfoKeyText& key)
{
    return key.table[0] == 0 && key.key[0] == 0;
}
