/*
 * Builds a profile's file name from a typed name: each character is checked, replaced if unsafe,
 * encoded as UTF-8 and added until the byte cap is met.
 */
#include "src/playerdata/ProfileFileName.h"

#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"

namespace playerdata
{
namespace
{
bool IsUnsafe(wchar_t c)
{
    // The second range takes in DEL and the C1 control characters.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    return std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
}
} // namespace

std::string ProfileFileStem(std::wstring_view name)
{
    std::string stem;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // Only index 0 is tested for a dot, so "..a" becomes "_.a".
        const wchar_t c = (IsUnsafe(name[i]) || (i == 0 && name[i] == L'.')) ? L'_' : name[i];
        const std::string bytes = qelcore::WideToUtf8(std::wstring_view(&c, 1));
        // A character is added whole or not at all: at 199 bytes, one of two bytes would make 201,
        // so the loop ends.
        if (stem.size() + bytes.size() > kProfileStemMaxBytes)
            break;
        stem += bytes;
    }
    return stem;
}

std::string ProfileFileName(std::wstring_view name)
{
    return ProfileFileStem(name) + ".dat";
}

bool IsProfileFileName(std::string_view fileName)
{
    constexpr std::string_view kSuffix = ".dat";
    // The length test comes first because the subtraction would wrap for a name under four
    // characters.
    return fileName.size() >= kSuffix.size() &&
           qelcore::StrICmpAscii(fileName.substr(fileName.size() - kSuffix.size()), kSuffix) == 0;
}
} // namespace playerdata
