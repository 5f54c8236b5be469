#pragma once
// Conversions between the in-memory wide text (UTF-32) and the encodings of files: UTF-8 for XML and
// INI files, UTF-16LE for binary records. Invalid input becomes U+FFFD; nothing throws.

#include <string>
#include <string_view>

namespace qelcore
{
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::u16string WideToUtf16(std::wstring_view wide);
std::wstring Utf16ToWide(std::u16string_view utf16);
// The same decoding straight from units little-endian bytes (2 x units bytes), appended to out, so
// record readers need no intermediate string.
void AppendUtf16LeToWide(const unsigned char* bytes, std::size_t units, std::wstring& out);

// The longest prefix of utf16 of at most maxUnits units that does not end inside a surrogate pair.
std::size_t Utf16CutPoint(std::u16string_view utf16, std::size_t maxUnits);
} // namespace qelcore
