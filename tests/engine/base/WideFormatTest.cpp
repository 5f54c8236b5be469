/*
 * Compares the wide formatter's output with exact strings. The growing form is used for the table
 * of conversions and for the locale check, and the fixed-buffer form for what happens when the
 * text doesn't fit. Numbers must look the same under a locale with a decimal comma.
 */
#include "engine/base/WideFormat.h"

#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using qelcore::FormatWide;
using qelcore::FormatWideStr;

TEST(FormatWide, FollowsTheWindowsWideConventionAndC)
{
    const wchar_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    struct Row
    {
        std::wstring got, want;
    };
    // In a wide format %s takes wide text and %S narrow UTF-8, and precision counts characters:
    // %.2S keeps two letters that occupy four bytes. %hd and %hhu narrow their argument, 70000 -
    // 65536 = 4464 and 300 - 256 = 44. Unknown conversions are copied as they stand and take no
    // argument, so in "%y %5k %d" the 3 still reaches %d; %n is treated the same way and stores
    // nothing.
    const Row rows[] = {
        {FormatWideStr(L"%s|%S|%ls|%hs", L"wide", "narrow", L"l", "h"), L"wide|narrow|l|h"},
        {FormatWideStr(L"%S", "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"), L"gr\u00FC\u00DF \U0001F600"},
        {FormatWideStr(L"[%5s][%-5s][%.2s][%.2S]", L"ab", L"ab", L"abc", "\xC3\xBC\xC3\xBCx"),
         L"[   ab][ab   ][ab][\u00FC\u00FC]"},
        {FormatWideStr(L"%s %S", nullWide, nullNarrow), L"(null) (null)"},
        {FormatWideStr(L"%c%C%lc%hc", L'\u00E9', 'a', L'b', 'c'), L"\u00E9abc"},
        {FormatWideStr(L"%.2d|%03d|%-4d|%+d|% d|%i", 5, 7, 8, 9, 10, -11), L"05|007|8   |+9| 10|-11"},
        {FormatWideStr(L"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 4), L"   1|2  |004"},
        {FormatWideStr(L"%u %x %X %#x %o %#o", 4294967295u, 255u, 255u, 255u, 8u, 8u),
         L"4294967295 ff FF 0xff 10 010"},
        {FormatWideStr(L"%hd %hhu %ld %lld %I64d %I64u %zu", 70000, 300, -2L, -3LL,
                       static_cast<long long>(INT64_MIN), static_cast<unsigned long long>(UINT64_MAX),
                       static_cast<std::size_t>(42)),
         L"4464 44 -2 -3 -9223372036854775808 18446744073709551615 42"},
        {FormatWideStr(L"%f %.2f %8.3f %-8.1f| %e %g %G", 1.5, 2.345, 3.14159, 2.0, 1234.5, 0.0001, 1e20),
         L"1.500000 2.35    3.142 2.0     | 1.234500e+03 0.0001 1E+20"},
        {FormatWideStr(L"100%% %5%"), L"100% %"},
        {FormatWideStr(L"trail %"), L"trail %"},
        {FormatWideStr(L"%y %5k %d", 3), L"%y %5k 3"},
        {FormatWideStr(L"%n%d", 4), L"%n4"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want);
}

TEST(FormatWide, NumbersStayInTheCLocaleWhateverTheProcessLocaleIs)
{
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* c : candidates)
        if (std::setlocale(LC_ALL, c))
        {
            chosen = c;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no decimal-comma locale installed";
    const std::wstring s = FormatWideStr(L"%f %.1e %g", 0.5, 1.5, 2.25);
    // Restored before the comparison, so the process is back in "C" whatever its outcome.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(s, L"0.500000 1.5e+00 2.25");
}

TEST(FormatWide, CutsAtCapacityAndAlwaysTerminates)
{
    wchar_t buf[6];
    wmemset(buf, L'#', 6);
    // The full text "abcd-12345" has ten characters; five fit beside the terminator, and the
    // result is the number stored, not the number needed.
    EXPECT_EQ(FormatWide(buf, 6, L"%s-%d", L"abcd", 12345), 5);
    EXPECT_EQ(std::wstring(buf), L"abcd-");

    EXPECT_EQ(FormatWide(buf, 1, L"%s", L"abc"), 0);
    EXPECT_EQ(buf[0], L'\0');

    buf[0] = L'#';
    // With no capacity there is no room even for a terminator, so the buffer must stay untouched.
    EXPECT_EQ(FormatWide(buf, 0, L"%s", L"abc"), 0);
    EXPECT_EQ(buf[0], L'#');

    // A huge width fills the buffer and stops there.
    wchar_t big[16];
    // Padding comes before the digit, so 15 blanks fill the buffer and the 7 is never reached.
    EXPECT_EQ(FormatWide(big, 16, L"%*d", 1 << 30, 7), 15);
    EXPECT_EQ(std::wstring(big), std::wstring(15, L' '));
    // Precision is capped: "1." and 65536 decimals make 65538 characters.
    EXPECT_EQ(FormatWideStr(L"%.100000f", 1.0).size(), 65538u);
}
