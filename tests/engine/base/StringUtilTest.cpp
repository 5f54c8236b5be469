/*
 * Pins down the string helpers: two kinds of case folding, number parsing, bounded copying and
 * path splitting. Most checks are tables of input and expected output, and the number rows run
 * through both the narrow and the wide overloads. Positions start at 99, a value no row expects,
 * so a parser that forgets to report where it stopped is caught. Two tests change the process
 * locale to show that results don't depend on it.
 */
#include "engine/base/StringUtil.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <unordered_set>

using namespace qelcore;

TEST(StringUtil, AsciiCaseFoldsOnlyAsciiAndOrdersByFoldedValue)
{
    EXPECT_EQ(StrICmpAscii("Data\\Level", "DATA\\level"), 0);
    EXPECT_EQ(StrICmpAscii(L"V_GP.qelm", L"V_GP.QELM"), 0);
    EXPECT_LT(StrICmpAscii("abc", "ABD"), 0);
    EXPECT_GT(StrICmpAscii("abcd", "ABC"), 0);
    EXPECT_GT(StrICmpAscii("Z", "_"), 0); // folds to lower case: 'z' (0x7A) sorts after '_' (0x5F)
    // These are the small and capital forms of one accented letter; they differ because folding
    // stops at ASCII.
    EXPECT_NE(StrICmpAscii(L"\u00E9", L"\u00C9"), 0);
    EXPECT_GT(StrICmpAscii("\xE9", "a"), 0); // bytes compare unsigned

    // Hash and equality must fold alike: if "Button" and "BUTTON" hashed differently, the lookup
    // could miss before equality was ever asked.
    std::unordered_set<std::string, ICaseHashAscii, ICaseEqualAscii> names{"Button"};
    EXPECT_EQ(names.count("BUTTON"), 1u);
    // Narrow and wide spellings of an ASCII key share one hash value.
    EXPECT_EQ(ICaseHashAscii{}("Key"), ICaseHashAscii{}(L"kEY"));
    EXPECT_EQ(ToLowerAscii(L"AbC\u00C9"), L"abc\u00C9");
}

TEST(StringUtil, UserFoldingIsUnicodeAndIgnoresTheProcessLocale)
{
    // The plain "C" locale is set first, so the matches below can't come from a helpful process
    // locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(StrICmpUser(L"\u00C9lodie", L"\u00E9LODIE"), 0);
    EXPECT_EQ(StrICmpUser(L"\u0434\u043C\u0438\u0442\u0440\u0438\u0439",
                          L"\u0414\u041C\u0418\u0422\u0420\u0418\u0419"),
              0);
    EXPECT_NE(StrICmpUser(L"Anna", L"Anne"), 0);
    // This folding goes to upper case, unlike the ASCII one, and may leave Latin-1: U+00FF becomes
    // U+0178.
    EXPECT_EQ(FoldUser(L"abc\u00FF"), L"ABC\u0178");
}

TEST(StringUtil, ParsesLeadingNumbersInTheCLocale)
{
    struct IntRow
    {
        const char* text;
        int value;
        std::size_t end;
    };
    // Values wrap to 32 bits: 4294967295 gives -1 and 4294967296 gives 0, with all ten digits
    // consumed. The end counts leading blanks and the sign, so "  -17xyz" stops at 5. "0x" without
    // a hex digit is just the number 0, ending at 1.
    const IntRow ints[] = {
        {"42", 42, 2},          {"  -17xyz", -17, 5},   {"+8", 8, 2},
        {"4294967295", -1, 10}, {"0xFFFFFFFF", -1, 10}, {"0x1F ", 31, 4},
        {"0x", 0, 1},           {"abc", 0, 0},          {"", 0, 0},
        {"4294967296", 0, 10},  {"-0x10", -16, 5},      {"12.9", 12, 2},
    };
    for (const IntRow& r : ints)
    {
        std::size_t end = 99;
        EXPECT_EQ(ParseIntC(std::string_view(r.text), &end), r.value) << r.text;
        EXPECT_EQ(end, r.end) << r.text;
        const std::string s(r.text);
        EXPECT_EQ(ParseIntC(std::wstring(s.begin(), s.end())), r.value) << r.text;
    }

    struct FloatRow
    {
        const char* text;
        double value;
        std::size_t end;
    };
    // An exponent without digits is given back: "1e+" is 1.0 and ends at 1, before the "e". A
    // comma is no decimal point, so "0,5" stops after the 0.
    const FloatRow floats[] = {
        {"0.5", 0.5, 3}, {"0,5", 0.0, 1}, {" -2.5e2x", -250.0, 7}, {".25", 0.25, 3},
        {"3.", 3.0, 2},  {"1e", 1.0, 1},  {"1e+", 1.0, 1},         {"abc", 0.0, 0},
        {".", 0.0, 0},   {"-", 0.0, 0},   {"7E-1", 0.7, 4},        {"inf", 0.0, 0},
    };
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // if present, it must change nothing
    for (const FloatRow& r : floats)
    {
        std::size_t end = 99;
        EXPECT_DOUBLE_EQ(ParseDoubleC(r.text, &end), r.value) << r.text;
        EXPECT_EQ(end, r.end) << r.text;
        const std::string s(r.text);
        EXPECT_FLOAT_EQ(ParseFloatC(std::wstring(s.begin(), s.end())), static_cast<float>(r.value)) << r.text;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(StringUtil, NumbersBeyondTheirTypeAreNoNumbers)
{
    struct Row
    {
        const char* text;
        ENumberParse result;
        float value;
        std::size_t end; // of the checked parse; the plain parse consumes nothing when out of range
    };
    // The limit is that of float: 1e39 fits a double but is out of range here, while 1e-50
    // underflows to an accepted 0.
    const Row rows[] = {
        {"1e309", ENumberParse::OutOfRange, 0.0f, 5},  {"-1e309", ENumberParse::OutOfRange, 0.0f, 6},
        {"1e39 2", ENumberParse::OutOfRange, 0.0f, 4}, {"3.4e38", ENumberParse::Ok, 3.4e38f, 6},
        {"1e-50", ENumberParse::Ok, 0.0f, 5},          {"nan", ENumberParse::None, 0.0f, 0},
        {" 2.5", ENumberParse::Ok, 2.5f, 4},           {"", ENumberParse::None, 0.0f, 0},
    };
    for (const Row& r : rows)
    {
        float v = -1.0f;
        std::size_t end = 99;
        EXPECT_EQ(ParseFloatChecked(std::string_view(r.text), v, &end), r.result) << r.text;
        EXPECT_FLOAT_EQ(v, r.value) << r.text;
        EXPECT_EQ(end, r.end) << r.text;
        const std::string s(r.text);
        EXPECT_EQ(ParseFloatChecked(std::wstring(s.begin(), s.end()), v), r.result) << r.text;

        EXPECT_TRUE(std::isfinite(ParseFloatC(r.text, &end))) << r.text;
        // For "1e39 2" the checked parse ends at 4, but the plain one reports 0.
        EXPECT_EQ(end, r.result == ENumberParse::Ok ? r.end : 0u) << r.text;
    }
    std::size_t end = 99;
    EXPECT_EQ(ParseDoubleC("1e309", &end), 0.0);
    EXPECT_EQ(end, 0u);
    EXPECT_DOUBLE_EQ(ParseDoubleC("1e39"), 1e39);
}

TEST(StringUtil, CopyTruncateAndSplitPath)
{
    wchar_t buf[4] = {L'#', L'#', L'#', L'#'};
    // Four slots hold three characters and the terminator; a capacity of 1 leaves room for the
    // terminator alone.
    CopyTruncate(buf, 4, L"abcdef");
    EXPECT_EQ(std::wstring(buf), L"abc");
    CopyTruncate(buf, 1, L"abc");
    EXPECT_EQ(buf[0], L'\0');

    struct Row
    {
        const wchar_t* path;
        const wchar_t *dir, *name, *ext;
    };
    // The folder ends after the last slash of either kind, and the extension starts at the last
    // dot behind it. The dot in "a/b.c/name" therefore counts for nothing, and ".hidden" is all
    // extension.
    const Row rows[] = {
        {L"Data\\Level\\Back_5.xml", L"Data\\Level\\", L"Back_5", L".xml"},
        {L"a/b.c/name", L"a/b.c/", L"name", L""},
        {L"mixed\\dirs/file.tar.gz", L"mixed\\dirs/", L"file.tar", L".gz"},
        {L"C:\\x.y", L"C:\\", L"x", L".y"},
        {L".hidden", L"", L"", L".hidden"},
        {L"folder/", L"folder/", L"", L""},
        {L"", L"", L"", L""},
    };
    for (const Row& r : rows)
    {
        // Starts as "?" so that the empty result proves the drive is written; "C:" stays in the
        // folder part.
        std::wstring drive = L"?", dir, name, ext;
        SplitPathW(r.path, &drive, &dir, &name, &ext);
        EXPECT_EQ(drive, L"");
        EXPECT_EQ(dir, r.dir);
        EXPECT_EQ(name, r.name);
        EXPECT_EQ(ext, r.ext);
    }
    std::wstring name;
    // Null outputs are skipped, so a caller can ask for one part only.
    SplitPathW(L"x/y.z", nullptr, nullptr, &name, nullptr);
    EXPECT_EQ(name, L"y");
}
