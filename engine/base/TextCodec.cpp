/*
 * Converts text between UTF-32 in wchar_t and UTF-8 or UTF-16, one code point at a time. The
 * encoders first pass each character through ScalarOf, so they write only valid sequences. The two
 * UTF-16 decoders share AppendUtf16, which gets its units through a callable and so does not
 * depend on how they are stored. Faulty input is replaced and decoding goes on, so a caller gets
 * no error signal beyond the U+FFFD in the result.
 */
#include "engine/base/TextCodec.h"

#include <cstdint>

namespace qelcore
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// wchar_t is signed here; anything outside the scalar values becomes U+FFFD.
char32_t ScalarOf(wchar_t w)
{
    // A negative wchar_t becomes a value above 0x10FFFF here, so the one upper bound catches it.
    const auto c = static_cast<char32_t>(static_cast<std::uint32_t>(w));
    return (c > 0x10FFFF || IsSurrogate(c)) ? kReplacement : c;
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}
} // namespace

// Decodes with "maximal subpart" replacement: a bad lead byte or an interrupted sequence gives one
// U+FFFD and decoding resumes at the first byte that could not belong to it. The permitted range of
// the second byte rules out overlong forms, surrogates and values above U+10FFFF.
std::wstring Utf8ToWide(std::string_view utf8)
{
    std::wstring out;
    // Each input byte yields at most one character, so this reservation is enough.
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n)
    {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80)
        {
            out.push_back(static_cast<wchar_t>(b0));
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t c = 0;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; they
        // fall to the last branch with stray continuation bytes.
        if (b0 >= 0xC2 && b0 <= 0xDF)
        {
            len = 2;
            c = b0 & 0x1F;
        }
        else if (b0 >= 0xE0 && b0 <= 0xEF)
        {
            len = 3;
            c = b0 & 0x0F;
            // After E0 a second byte below A0 would encode a value under 0x800, and after ED one
            // above 9F would encode a surrogate.
            if (b0 == 0xE0)
                lo = 0xA0;
            else if (b0 == 0xED)
                hi = 0x9F;
        }
        else if (b0 >= 0xF0 && b0 <= 0xF4)
        {
            len = 4;
            c = b0 & 0x07;
            // After F0 a second byte below 90 would encode a value under 0x10000, and after F4 one
            // above 8F would pass 0x10FFFF.
            if (b0 == 0xF0)
                lo = 0x90;
            else if (b0 == 0xF4)
                hi = 0x8F;
        }
        else
        {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < len; ++k, ++j)
        {
            if (j >= n)
            {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[j]);
            const bool inRange = (k == 1) ? (b >= lo && b <= hi) : IsContinuation(b);
            if (!inRange)
            {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 =
            // 0xE9.
            c = (c << 6) | (b & 0x3F);
        }
        out.push_back(static_cast<wchar_t>(ok ? c : kReplacement));
        // On a break j still points at the byte that did not fit, which is then read as a new
        // lead: E2 82 41 gives U+FFFD and 'A'. j is at least i + 1, so the loop always advances.
        i = j;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (wchar_t w : wide)
    {
        const char32_t c = ScalarOf(w);
        if (c < 0x80)
        {
            out.push_back(static_cast<char>(c));
        }
        else if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            // U+20AC, for example, becomes E2 82 AC: the top four bits go into the lead byte and
            // six into each of the others.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view wide)
{
    std::u16string out;
    out.reserve(wide.size());
    for (wchar_t w : wide)
    {
        const char32_t c = ScalarOf(w);
        if (c < 0x10000)
        {
            out.push_back(static_cast<char16_t>(c));
        }
        else
        {
            // The 20 bits left after the subtraction are split in two halves of ten: U+1F600
            // leaves 0xF600 and gives D83D DE00.
            const char32_t v = c - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

namespace
{
// unit(i) gives the i-th UTF-16 unit; pairs become one character, lone surrogates U+FFFD.
template <class UnitAt>
void AppendUtf16(UnitAt unit, std::size_t n, std::wstring& out)
{
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const char32_t u = unit(i);
        // A high surrogate is joined only with a low one right after it. Otherwise it alone is
        // replaced and the next unit is looked at afresh, so D800 0041 gives U+FFFD and 'A'.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n)
        {
            const char32_t next = unit(i + 1);
            if (next >= 0xDC00 && next <= 0xDFFF)
            {
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00)));
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(IsSurrogate(u) ? kReplacement : u));
    }
}
} // namespace

std::wstring Utf16ToWide(std::u16string_view utf16)
{
    std::wstring out;
    AppendUtf16([&](std::size_t i) { return char32_t(utf16[i]); }, utf16.size(), out);
    return out;
}

void AppendUtf16LeToWide(const unsigned char* bytes, std::size_t units, std::wstring& out)
{
    // Building the unit from single bytes works for any alignment and host byte order.
    AppendUtf16([&](std::size_t i) { return char32_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); }, units, out);
}

std::size_t Utf16CutPoint(std::u16string_view utf16, std::size_t maxUnits)
{
    // Returning here also guarantees that utf16[n] below exists.
    if (maxUnits >= utf16.size())
        return utf16.size();
    const std::size_t n = maxUnits;
    // Steps back only when the cut would fall between two matching halves: for 0041 D83D DE00 and
    // a limit of 2 the answer is 1. A lone high surrogate at the end is kept.
    if (n > 0 && utf16[n - 1] >= 0xD800 && utf16[n - 1] <= 0xDBFF && utf16[n] >= 0xDC00 && utf16[n] <= 0xDFFF)
        return n - 1;
    return n;
}
} // namespace qelcore
