#pragma once
// The game's localised texts: named tables of key -> text, read from text files
// (<Texts><Table Name=..><Text Key=.. Value=../></Table></Texts>, UTF-8; the two characters "\n" in a
// value are a line break). Files load one after another and a later file's text replaces an earlier
// one of the same table and key. A language change is Release and loading the new files.
// Table and key names are exact; element and attribute names match without regard to ASCII case.

#include "engine/gui/TextInfo.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TiXmlElement;

namespace qelgame
{
class CTextManager
{
public:
    CTextManager() = default;

    // Reads a text file (through the file system's Xml category), first below each group root in
    // the order they were added, then as named. False, with an error logged and no text of that file
    // kept, when no such file is found or it is malformed; texts of other files are unaffected.
    bool Load(const wchar_t* file);
    // A folder prefix tried for relative text file names ("DataLoc\Texts"); empty roots are ignored.
    void AddGroupRoot(const wchar_t* root);
    // The default table (its Table attribute), used by look-ups with an empty table name.
    void LoadDefaultInitText(TiXmlElement* element);
    // Forgets every text, root and the default table.
    void Release();

    // The text of a table and key; empty when there is none (a warning is logged once per missing
    // table and key until the next Release).
    std::wstring GetText(const SInitInfoKeyText& key) const;
    std::wstring GetText(const wchar_t* table, const wchar_t* key) const;

    const std::wstring& GetDefaultTable() const { return mDefaultTable; }

private:
    using Table = std::unordered_map<std::wstring, std::wstring>;

    bool LoadDocument(const std::wstring& path, std::map<std::wstring, Table>& out) const;

    std::map<std::wstring, Table> mTables;
    std::vector<std::wstring> mRoots;
    std::wstring mDefaultTable;
    mutable std::set<std::pair<std::wstring, std::wstring>> mWarned;
};
} // namespace qelgame
