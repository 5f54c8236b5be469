#pragma once
// From a player's name to the file that holds the profile. The name is typed by the player, so it must
// never leave the Users folder or make a file the system treats specially; the full name is kept inside
// the file, the file name only has to be safe and, as far as possible, recognisable.

#include <cstddef>
#include <string>
#include <string_view>

namespace playerdata
{
// The longest stem in UTF-8 bytes: the file name, its ".dat", a temporary suffix of the atomic write or a
// ".bad" stay far below the usual 255-byte limit of a file name.
inline constexpr std::size_t kProfileStemMaxBytes = 200;

// The UTF-8 stem for a name: `\ / : * ? " < > |`, control characters and a leading dot become '_'; the
// stem is cut at a character boundary to kProfileStemMaxBytes. Empty for an empty name.
std::string ProfileFileStem(std::wstring_view name);
// "<stem>.dat".
std::string ProfileFileName(std::wstring_view name);
// Does a file name end in ".dat", in any letter case?
bool IsProfileFileName(std::string_view fileName);
} // namespace playerdata
