/*
 * Treats narrow and wide text alike by running both through templates that see characters as
 * unsigned 32-bit units. Comparison and hashing share one ASCII folding, so names that compare
 * equal also hash alike; user text takes a separate path that folds through a locale.
 * Floating-point reading is layered: ParseDouble finds the extent of the number and converts it,
 * ParseChecked narrows it to the wanted type and names the outcome, and ParseFinite turns an
 * out-of-range number into no number. The functions keep no state between calls.
 */
#include "engine/base/StringUtil.h"

#include "engine/base/LocaleHandle.h"

#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace qelcore
{
namespace
{
template <typename Ch> std::uint32_t Unit(Ch c)
{
    // Without the step through unsigned char, a byte such as 0xE9 in a signed char would widen to
    // 0xFFFFFFE9 instead of 0xE9.
    if constexpr (sizeof(Ch) == 1)
        return static_cast<unsigned char>(c);
    else
        return static_cast<std::uint32_t>(c);
}

std::uint32_t LowerAscii(std::uint32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

template <typename Ch> int CompareAscii(std::basic_string_view<Ch> a, std::basic_string_view<Ch> b)
{
    // Only the common length is compared unit by unit; if that part is equal, the shorter text
    // sorts first, so "ab" comes before "ABC".
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::uint32_t x = LowerAscii(Unit(a[i]));
        const std::uint32_t y = LowerAscii(Unit(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool IsBlank(std::uint32_t c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(std::uint32_t c)
{
    return c >= '0' && c <= '9';
}
int HexValue(std::uint32_t c)
{
    if (IsDigit(c))
        return static_cast<int>(c - '0');
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    return -1;
}

template <typename Ch> int ParseInt(std::basic_string_view<Ch> t, std::size_t* end)
{
    std::size_t i = 0;
    while (i < t.size() && IsBlank(Unit(t[i])))
        ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
    {
        neg = t[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps, which is exactly "keep the low 32 bits".
    std::uint32_t v = 0;
    // Stays 0 until a digit has been read, so blanks or a sign alone report nothing consumed.
    std::size_t digitsEnd = 0;
    // The prefix counts only when a hex digit follows it. "0x1F" gives 31 with end 4, while "0xg"
    // falls to the decimal branch and gives 0 with end 1.
    if (i + 2 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X') &&
        HexValue(Unit(t[i + 2])) >= 0)
    {
        i += 2;
        for (; i < t.size() && HexValue(Unit(t[i])) >= 0; ++i)
            v = v * 16u + static_cast<std::uint32_t>(HexValue(Unit(t[i])));
        digitsEnd = i;
    }
    else
    {
        const std::size_t start = i;
        for (; i < t.size() && IsDigit(Unit(t[i])); ++i)
            v = v * 10u + (Unit(t[i]) - '0');
        if (i > start)
            digitsEnd = i;
    }
    if (end)
        *end = digitsEnd;
    if (digitsEnd == 0)
        return 0;
    // Negating the unsigned value avoids signed overflow: "-5" becomes 0xFFFFFFFB, which is -5 as
    // an int, and "4294967295" without a sign comes out as -1.
    if (neg)
        v = 0u - v;
    return static_cast<int>(v);
}

// Finds the extent of a leading decimal number (sign, digits, point, exponent) and converts it in the
// C locale. Only ASCII is copied, so wide input goes through the same narrow conversion.
template <typename Ch> double ParseDouble(std::basic_string_view<Ch> t, std::size_t* end)
{
    std::size_t i = 0;
    while (i < t.size() && IsBlank(Unit(t[i])))
        ++i;
    const std::size_t numStart = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < t.size() && IsDigit(Unit(t[i])); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
    {
        ++i;
        for (; i < t.size() && IsDigit(Unit(t[i])); ++i)
            ++digits;
    }
    // One digit on either side of the point is enough, so "5." and ".5" are numbers but "." and
    // "-" are not. Words such as "inf" and "nan" end here too, as they have no leading digit.
    if (digits == 0)
    {
        if (end)
            *end = 0;
        return 0.0;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E'))
    {
        // The exponent is scanned with a separate index and accepted only if it has a digit. "1e+"
        // therefore reads as 1 with end 1, leaving "e+" to the caller.
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        if (j < t.size() && IsDigit(Unit(t[j])))
        {
            while (j < t.size() && IsDigit(Unit(t[j])))
                ++j;
            i = j;
        }
    }
    // The view need not end in a zero, which strtod requires, so the number is copied out first.
    // The copy also keeps strtod from reading past the extent found above, for instance into a hex
    // form.
    std::string narrow;
    narrow.reserve(i - numStart);
    for (std::size_t k = numStart; k < i; ++k)
        narrow.push_back(static_cast<char>(Unit(t[k])));
    if (end)
        *end = i;
    // Plain strtod takes its decimal point from the current locale; under one that uses a comma,
    // "1.5" would stop at 1. It serves only when there is no C locale handle.
    if (locale_t c = detail::CLocale())
        return strtod_l(narrow.c_str(), nullptr, c);
    return std::strtod(narrow.c_str(), nullptr);
}

// Folds with LowerAscii just as CompareAscii does; a hash container using ICaseEqualAscii relies
// on that agreement, so change both together.
template <typename Ch> std::size_t HashAscii(std::basic_string_view<Ch> s)
{
    // FNV-1a over folded code units, so narrow and wide spellings of one ASCII name hash alike.
    std::uint64_t h = 1469598103934665603ull;
    for (Ch ch : s)
    {
        h ^= LowerAscii(Unit(ch));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}
} // namespace

int StrICmpAscii(std::string_view a, std::string_view b)
{
    return CompareAscii(a, b);
}
int StrICmpAscii(std::wstring_view a, std::wstring_view b)
{
    return CompareAscii(a, b);
}

// Folds to upper case, one character to one character, so a folded string keeps its length.
// Without the UTF-8 locale only a to z are folded.
wchar_t FoldUser(wchar_t c)
{
    if (locale_t loc = detail::Utf8Locale())
        return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), loc));
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

std::wstring FoldUser(std::wstring_view s)
{
    std::wstring out(s);
    for (wchar_t& c : out)
        c = FoldUser(c);
    return out;
}

// The order can differ from StrICmpAscii because this folds upward: '_' lies between 'Z' and 'a',
// so here "a" sorts before "_", and there after it.
int StrICmpUser(std::wstring_view a, std::wstring_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto x = static_cast<std::uint32_t>(FoldUser(a[i]));
        const auto y = static_cast<std::uint32_t>(FoldUser(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string ToLowerAscii(std::string_view s)
{
    std::string out(s);
    // Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay intact.
    for (char& c : out)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    return out;
}

std::wstring ToLowerAscii(std::wstring_view s)
{
    std::wstring out(s);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(LowerAscii(static_cast<std::uint32_t>(c)));
    return out;
}

int ParseIntC(std::wstring_view text, std::size_t* end)
{
    return ParseInt(text, end);
}
int ParseIntC(std::string_view text, std::size_t* end)
{
    return ParseInt(text, end);
}
namespace
{
template <typename T, typename Ch>
ENumberParse ParseChecked(std::basic_string_view<Ch> text, T& out, std::size_t* end)
{
    std::size_t used = 0;
    const double d = ParseDouble(text, &used);
    if (end)
        *end = used;
    if (used == 0)
    {
        out = T(0);
        return ENumberParse::None;
    }
    // The finite test comes after the conversion to T, so "1e39", finite as a double, is still
    // refused as a float.
    const T v = static_cast<T>(d);
    if (!std::isfinite(v))
    {
        out = T(0);
        return ENumberParse::OutOfRange;
    }
    out = v;
    return ENumberParse::Ok;
}

template <typename T, typename Ch> T ParseFinite(std::basic_string_view<Ch> text, std::size_t* end)
{
    T v{};
    // ParseChecked has already set v to 0 for this outcome; only end, which it leaves at the
    // length of the number, has to be reset.
    if (ParseChecked(text, v, end) == ENumberParse::OutOfRange && end)
        *end = 0;
    return v;
}
} // namespace

float ParseFloatC(std::wstring_view text, std::size_t* end)
{
    return ParseFinite<float>(text, end);
}
float ParseFloatC(std::string_view text, std::size_t* end)
{
    return ParseFinite<float>(text, end);
}
double ParseDoubleC(std::string_view text, std::size_t* end)
{
    return ParseFinite<double>(text, end);
}
ENumberParse ParseFloatChecked(std::wstring_view text, float& out, std::size_t* end)
{
    return ParseChecked(text, out, end);
}
ENumberParse ParseFloatChecked(std::string_view text, float& out, std::size_t* end)
{
    return ParseChecked(text, out, end);
}

void CopyTruncate(wchar_t* dst, std::size_t cap, std::wstring_view src)
{
    // A cap of 0 must leave here, since cap - 1 below would wrap round. With cap 4, "hello" is
    // stored as "hel" and a zero.
    if (!dst || cap == 0)
        return;
    const std::size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
    src.copy(dst, n);
    dst[n] = L'\0';
}

void SplitPathW(std::wstring_view path, std::wstring* drive, std::wstring* dir, std::wstring* name,
                std::wstring* ext)
{
    std::size_t nameStart = 0;
    for (std::size_t i = path.size(); i > 0; --i)
    {
        if (IsSeparator(path[i - 1]))
        {
            nameStart = i;
            break;
        }
    }
    const std::wstring_view file = path.substr(nameStart);
    // The dot is sought in the file name alone, so the one in "dir.d/file" does not start an
    // extension. "a/b.c.txt" splits into "a/", "b.c" and ".txt".
    const std::size_t dot = file.rfind(L'.');
    const std::size_t nameLen = dot == std::wstring_view::npos ? file.size() : dot;
    if (drive)
        drive->clear();
    if (dir)
        dir->assign(path.substr(0, nameStart));
    if (name)
        name->assign(file.substr(0, nameLen));
    if (ext)
        ext->assign(file.substr(nameLen));
}

std::size_t ICaseHashAscii::operator()(std::string_view s) const
{
    return HashAscii(s);
}
std::size_t ICaseHashAscii::operator()(std::wstring_view s) const
{
    return HashAscii(s);
}
} // namespace qelcore
