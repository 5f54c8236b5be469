#pragma once
// One line of a hidden-object list: the pieces whose words are the same share it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SHogListLine
{
    // 1 .. the panel's line count, 0 while the line waits for room.
    std::uint32_t Line = 0;
    std::wstring Text;
    std::vector<int> ToFind;
    std::vector<int> Found;
    // 1.0 for a line placed while the list was built, -3.0 for one that moved up into a freed place.
    float Appear = 1.0f;
};

// The task kinds of a hidden-object list: "hog" on the panel's eight lines, "hog2" on its four lines
// beside the second item strip. Both are found, listed and counted alike.
inline bool IsHogListKind(std::wstring_view kind)
{
    return kind == L"hog" || kind == L"hog2";
}
