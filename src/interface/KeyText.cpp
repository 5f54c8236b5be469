/*
 * Fills a table and key pair from the attributes of an XML element. Both readers clear the pair
 * first, then pass what they find through one helper that limits the length.
 */
#include "src/interface/KeyText.h"

#include "engine/base/StringUtil.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

#include <iterator>
#include <string>

namespace
{
std::wstring AttrText(const TiXmlElement* e, const char* name)
{
    const TiXmlAttribute* a = e ? e->Attributes().FindUpper(name) : nullptr;
    return a ? a->ValueUtf8() : std::wstring();
}

// A cut table or key names another text, so the cut is logged.
void CopyField(wchar_t (&field)[100], std::wstring_view text)
{
    // One unit is kept for the terminator: 99 characters pass quietly, while 100 are logged and
    // cut to 99.
    if (text.size() >= std::size(field))
        GAME_LOG_WARNING(L"Text key cut to %d characters: %s", static_cast<int>(std::size(field) - 1),
                         std::wstring(text).c_str());
    qelcore::CopyTruncate(field, std::size(field), text);
}
} // namespace

void ReadKeyTextAttribute(qelgame::SInitInfoKeyText& out, const TiXmlElement* element,
                          const wchar_t* defaultTable, const char* attribute)
{
    out.table[0] = out.key[0] = 0;
    if (!element)
        return;
    CopyField(out.table, defaultTable ? defaultTable : L"");
    CopyField(out.key, AttrText(element, attribute));
}

void ReadKeyTextElement(qelgame::SInitInfoKeyText& out, const TiXmlElement* element,
                        const wchar_t* defaultTable)
{
    out.table[0] = out.key[0] = 0;
    if (!element)
        return;
    const std::wstring table = AttrText(element, "KeyText");
    // Both arms become views, and the one over table stays valid because table outlives the call.
    // A null default counts as empty text.
    CopyField(out.table, table.empty() ? std::wstring_view(defaultTable ? defaultTable : L"") : table);
    CopyField(out.key, AttrText(element, "NameText"));
}

bool IsKeyTextEmpty(const qelgame::SInitInfoKeyText& key)
{
    return key.table[0] == 0 && key.key[0] == 0;
}
