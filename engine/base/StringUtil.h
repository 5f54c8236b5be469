#pragma once
// Case-insensitive comparison, hashing and C-locale number parsing.
// ASCII folding is for element names, keywords and file names; user folding (simple Unicode case
// folding) is for player names. Object, model, child, action and text-key names compare exactly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qelcore
{
int StrICmpAscii(std::string_view a, std::string_view b);
int StrICmpAscii(std::wstring_view a, std::wstring_view b);
int StrICmpUser(std::wstring_view a, std::wstring_view b);

wchar_t FoldUser(wchar_t c);
std::wstring FoldUser(std::wstring_view s);
std::string ToLowerAscii(std::string_view s);
std::wstring ToLowerAscii(std::wstring_view s);

// Leading decimal or 0x-hex integer with optional sign and leading blanks; keeps the low 32 bits;
// no number gives 0. end (optional) receives the count of characters consumed.
int ParseIntC(std::wstring_view text, std::size_t* end = nullptr);
int ParseIntC(std::string_view text, std::size_t* end = nullptr);
// Leading decimal/exponent number in the C locale; no number gives 0. The answer is always finite: a
// number beyond the type's range ("1e309", or "1e39" for a float) counts as no number (0, end 0).
float ParseFloatC(std::wstring_view text, std::size_t* end = nullptr);
float ParseFloatC(std::string_view text, std::size_t* end = nullptr);
double ParseDoubleC(std::string_view text, std::size_t* end = nullptr);

// The same parse telling its outcomes apart, for readers that log what they refuse. out is the number
// for Ok and 0 otherwise; end receives the characters of the number, also when it is out of range.
enum class ENumberParse
{
    Ok,
    None,
    OutOfRange
};
ENumberParse ParseFloatChecked(std::wstring_view text, float& out, std::size_t* end = nullptr);
ENumberParse ParseFloatChecked(std::string_view text, float& out, std::size_t* end = nullptr);

// Copies src into dst of cap units (cap-1 characters and a zero); never aborts.
void CopyTruncate(wchar_t* dst, std::size_t cap, std::wstring_view src);

// Splits a path at its last separator (\ or /) and the last dot of the file name: dir keeps its
// trailing separator, ext its leading dot (".hidden" is all extension). There are no drives here, so
// drive is always empty. Any output may be null.
void SplitPathW(std::wstring_view path, std::wstring* drive, std::wstring* dir, std::wstring* name,
                std::wstring* ext);

struct ICaseHashAscii
{
    std::size_t operator()(std::string_view s) const;
    std::size_t operator()(std::wstring_view s) const;
};
struct ICaseEqualAscii
{
    bool operator()(std::string_view a, std::string_view b) const { return StrICmpAscii(a, b) == 0; }
    bool operator()(std::wstring_view a, std::wstring_view b) const { return StrICmpAscii(a, b) == 0; }
};
struct ICaseLessAscii
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return StrICmpAscii(a, b) < 0; }
    bool operator()(std::wstring_view a, std::wstring_view b) const { return StrICmpAscii(a, b) < 0; }
};
} // namespace qelcore
