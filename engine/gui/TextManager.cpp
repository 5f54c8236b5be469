/*
 * Finds a text file below the registered roots, parses it into a temporary set of tables and
 * merges these into the manager's own, so a document that fails leaves the loaded texts as they
 * were. A look-up goes from table name to key and gives an empty string when either is missing.
 * Roots must be added before the Load calls that should use them, while the default table is read
 * at each look-up and may be set before or after loading.
 */
#include "engine/gui/TextManager.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/file/FileSystem.h"
#include "engine/xml/TiXmlDocument.h"

#include <algorithm>

namespace qelgame
{
namespace
{
bool IsRelative(const std::wstring& path)
{
    // A colon anywhere rules a path out as relative, which covers drive prefixes such as C:.
    return !path.empty() && path[0] != L'\\' && path[0] != L'/' && path.find(L':') == std::wstring::npos;
}

std::wstring JoinRoot(const std::wstring& root, const std::wstring& name)
{
    // back() needs a non-empty root, which AddGroupRoot guarantees by ignoring empty ones.
    if (root.back() == L'\\' || root.back() == L'/')
        return root + name;
    return root + L'\\' + name;
}

// The two characters backslash and n in a value stand for a line break.
std::wstring UnescapeLineBreaks(std::wstring text)
{
    std::size_t at = 0;
    while ((at = text.find(L"\\n", at)) != std::wstring::npos)
    {
        text.replace(at, 2, 1, L'\n');
        // Steps past the break just written. There is no escape for the pair itself: two
        // backslashes and an n become one backslash and a line break.
        ++at;
    }
    return text;
}
} // namespace

void CTextManager::AddGroupRoot(const wchar_t* root)
{
    if (!root || !*root)
        return;
    if (std::find(mRoots.begin(), mRoots.end(), root) == mRoots.end())
        mRoots.emplace_back(root);
}

void CTextManager::LoadDefaultInitText(TiXmlElement* element)
{
    if (element)
        mDefaultTable = element->AttributeUtf8("Table");
}

void CTextManager::Release()
{
    mTables.clear();
    mRoots.clear();
    mDefaultTable.clear();
    mWarned.clear();
}

bool CTextManager::Load(const wchar_t* file)
{
    const std::wstring name = file ? file : L"";
    if (name.empty())
    {
        QEL_LOG_ERROR(L"Text file without a name");
        return false;
    }
    std::vector<std::wstring> candidates;
    if (IsRelative(name))
        for (const std::wstring& root : mRoots)
            candidates.push_back(JoinRoot(root, name));
    // The plain name goes last, so a file below a root wins over it.
    candidates.push_back(name);

    qelfile::CFileSystem& fs = qelfile::CFileSystem::GetCurrent();
    for (const std::wstring& path : candidates)
    {
        if (!fs.FileExist(path, nullptr, 1, qelfile::CATEGORY_XML))
            continue;
        std::map<std::wstring, Table> tables;
        // The first candidate that exists decides: if it is malformed, later roots are not tried.
        if (!LoadDocument(path, tables))
            return false;
        for (auto& [tableName, table] : tables)
        {
            Table& into = mTables[tableName];
            // Merging key by key keeps the table's earlier texts that this file does not mention.
            for (auto& [key, value] : table)
                into[key] = std::move(value);
        }
        return true;
    }
    QEL_LOG_ERROR(L"Text file %s not found", name.c_str());
    return false;
}

bool CTextManager::LoadDocument(const std::wstring& path, std::map<std::wstring, Table>& out) const
{
    TiXmlDocument doc;
    if (!doc.LoadFile(path, qelfile::CATEGORY_XML))
        return false; // the document has logged why
    TiXmlElement* root = doc.RootElement();
    if (!root || qelcore::StrICmpAscii(root->Value(), "Texts") != 0)
    {
        QEL_LOG_ERROR(L"Text file %s has no Texts root element", path.c_str());
        return false;
    }
    for (TiXmlElement* t = root->IterateChildrenElementUpper("Table", nullptr); t;
         t = root->IterateChildrenElementUpper("Table", t))
    {
        if (!t->Attributes().FindUpper("Name"))
        {
            QEL_LOG_WARNING(L"Text file %s: a table without a Name is skipped", path.c_str());
            continue;
        }
        // Table elements with the same Name fill one table, and the last of several equal keys
        // wins.
        Table& table = out[t->AttributeUtf8("Name")];
        for (TiXmlElement* e = t->IterateChildrenElementUpper("Text", nullptr); e;
             e = t->IterateChildrenElementUpper("Text", e))
        {
            if (!e->Attributes().FindUpper("Key"))
            {
                QEL_LOG_WARNING(L"Text file %s: a text without a Key is skipped", path.c_str());
                continue;
            }
            table[e->AttributeUtf8("Key")] = UnescapeLineBreaks(e->AttributeUtf8("Value"));
        }
    }
    return true;
}

std::wstring CTextManager::GetText(const SInitInfoKeyText& key) const
{
    return GetText(key.table, key.key);
}

std::wstring CTextManager::GetText(const wchar_t* table, const wchar_t* key) const
{
    const std::wstring tableName = table && *table ? std::wstring(table) : mDefaultTable;
    const std::wstring keyName = key ? key : L"";
    auto t = mTables.find(tableName);
    if (t != mTables.end())
    {
        auto k = t->second.find(keyName);
        // A key stored with an empty value ends here, so it is not reported as missing.
        if (k != t->second.end())
            return k->second;
    }
    // The pair holds the resolved table name, so an empty name and the default table's own name
    // share one warning.
    if (mWarned.emplace(tableName, keyName).second)
        QEL_LOG_WARNING(L"No text %s in table %s", keyName.c_str(), tableName.c_str());
    return {};
}
} // namespace qelgame
