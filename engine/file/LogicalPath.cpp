/*
 * Turns a logical path into a list of components and joins such a list into a lookup key.
 * Components keep their spelling when split; only PackKey folds case.
 */
#include "engine/file/LogicalPath.h"

#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"

namespace qelfile
{
EPathCheck SplitLogicalPath(std::string_view utf8, std::vector<std::string>& parts)
{
    // On Escapes, parts may still hold what came before the refused component: "a/../b" leaves
    // "a".
    parts.clear();
    if (!utf8.empty() && (utf8.front() == '/' || utf8.front() == '\\'))
        return EPathCheck::Escapes;
    std::size_t pos = 0;
    // For the last component end is the size, so pos becomes size + 1 and ends the loop. "a//b/"
    // yields "a", "", "b", "", and the empty ones are skipped.
    while (pos <= utf8.size())
    {
        std::size_t end = utf8.find_first_of("/\\", pos);
        if (end == std::string_view::npos)
            end = utf8.size();
        std::string_view part = utf8.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return EPathCheck::Escapes;
        // "C:" or "C:name" would name another drive's root on the system the data was written for.
        if (parts.empty() && part.size() >= 2 && part[1] == ':')
            return EPathCheck::Escapes;
        parts.emplace_back(part);
    }
    return parts.empty() ? EPathCheck::Empty : EPathCheck::Ok;
}

EPathCheck SplitLogicalPath(std::wstring_view path, std::vector<std::string>& parts)
{
    return SplitLogicalPath(qelcore::WideToUtf8(path), parts);
}

std::string PackKey(const std::vector<std::string>& parts)
{
    std::string key;
    for (const std::string& p : parts)
    {
        if (!key.empty())
            key += '/';
        key += qelcore::ToLowerAscii(p);
    }
    return key;
}
} // namespace qelfile
