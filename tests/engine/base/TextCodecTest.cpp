/*
 * Converts text between wide strings, UTF-8 and UTF-16 and compares exact results. Valid text must
 * survive the round trip, broken input must turn into U+FFFD without losing its neighbours, and
 * the cut helper must keep surrogate pairs whole.
 */
#include "engine/base/TextCodec.h"

#include <gtest/gtest.h>

using namespace qelcore;

TEST(TextCodec, RoundTripsEveryPlaneThroughEachEncoding)
{
    // Covers UTF-8 lengths of one to four bytes. U+1F600 needs a pair in UTF-16: less 0x10000 it
    // is 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D DE00.
    const std::wstring text = L"A\u00E9\u20AC\uFFFD\U0001F600\U0010FFFF";
    EXPECT_EQ(WideToUtf8(text), "A\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBD\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    const std::u16string u16 = WideToUtf16(text);
    EXPECT_EQ(u16, u"A\u00E9\u20AC\uFFFD\xD83D\xDE00\xDBFF\xDFFF");
    EXPECT_EQ(Utf16ToWide(u16), text);
}

TEST(TextCodec, InvalidInputBecomesReplacementCharacters)
{
    struct Row
    {
        std::string utf8;
        std::wstring want;
    };
    // A truncated but so far valid sequence gives one replacement, while bytes that can't continue
    // a sequence are replaced one by one. "b" is a separate literal because it would otherwise be
    // read as part of the hex escape.
    const Row rows[] = {
        {"a\xFF"
         "b",
         L"a\uFFFDb"},
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},           // overlong, three bytes
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xE2\x82"
         "x",
         L"\uFFFDx"},                  // truncated sequence
        {"\xE2\x82", L"\uFFFD"},       // truncated at the end
        {"\x80\x80", L"\uFFFD\uFFFD"}, // stray continuation bytes
    };
    for (const Row& r : rows)
        EXPECT_EQ(Utf8ToWide(r.utf8), r.want) << testing::PrintToString(r.utf8);

    EXPECT_EQ(Utf16ToWide(u"\xD800x\xDC00"), L"\uFFFDx\uFFFD");
    EXPECT_EQ(Utf16ToWide(std::u16string(1, u'\xD83D')), L"\uFFFD");
    const std::wstring badWide = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000),
                                  static_cast<wchar_t>(-1)};
    EXPECT_EQ(WideToUtf8(badWide), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(WideToUtf16(badWide), u"a\uFFFD\uFFFD\uFFFD");
}

TEST(TextCodec, CutPointNeverSplitsASurrogatePair)
{
    const std::u16string s = u"ab\xD83D\xDE00"
                             "c";
    // The pair sits at units 2 and 3, so a limit of 3 moves back to 2. A limit of 99 is clamped to
    // the length, 5.
    EXPECT_EQ(Utf16CutPoint(s, 0), 0u);
    EXPECT_EQ(Utf16CutPoint(s, 2), 2u);
    EXPECT_EQ(Utf16CutPoint(s, 3), 2u);
    EXPECT_EQ(Utf16CutPoint(s, 4), 4u);
    EXPECT_EQ(Utf16CutPoint(s, 99), 5u);
    // A lone high surrogate is not a pair: cutting after it splits nothing.
    EXPECT_EQ(Utf16CutPoint(u"a\xD83Dz", 2), 2u);
}
