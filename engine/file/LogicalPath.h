#pragma once
// Splitting of the data's logical paths ("Data\Level\Back_5.xml", "textures/a.png") into components.
// Either slash separates; empty and "." components vanish. A path that could leave the folder it is
// resolved in (a ".." component, a leading slash, a drive letter) is refused.

#include <string>
#include <string_view>
#include <vector>

namespace qelfile
{
enum class EPathCheck
{
    Ok,
    Empty,
    Escapes
};

// parts receives the components (UTF-8) when the answer is Ok.
EPathCheck SplitLogicalPath(std::string_view utf8, std::vector<std::string>& parts);
EPathCheck SplitLogicalPath(std::wstring_view path, std::vector<std::string>& parts);

// The components joined by '/', ASCII-lower-cased: the key a pack entry is found by.
std::string PackKey(const std::vector<std::string>& parts);
} // namespace qelfile
