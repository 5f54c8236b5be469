/*
 * Checks the little-endian byte writer and the reader that takes its output back: numbers,
 * fixed-width UTF-16 text and UTF-16 lines. Data written by a ByteWriter goes through Bytes() into
 * a ByteReader, which has to read the fields in the order they were written. One failed read
 * spoils the whole reader, so a further case needs a new one.
 */
#include "engine/base/ByteIO.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace qelcore;
using Bytes = std::vector<std::uint8_t>;

TEST(ByteIO, WritesLittleEndianFieldsThatReadBack)
{
    ByteWriter w;
    w.WriteI32(-2);
    w.WriteU32(0x01020304u);
    w.WriteF32(1.0f);
    w.WriteU16(0xBEEF);
    // Low byte first: -2 is 0xFFFFFFFE and starts with FE, and 1.0f is 0x3F800000 and ends with 80
    // 3F.
    EXPECT_EQ(w.Bytes(),
              (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0xEF, 0xBE}));

    ByteReader r(w.Bytes());
    std::int32_t i = 0;
    std::uint32_t u = 0;
    float f = 0;
    std::uint16_t h = 0;
    EXPECT_TRUE(r.ReadI32(i) && r.ReadU32(u) && r.ReadF32(f) && r.ReadU16(h));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(h, 0xBEEF);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_FALSE(r.Failed());
}

TEST(ByteIO, AShortReadFailsAndStaysFailed)
{
    const Bytes data{1, 2, 3, 4, 5, 6};
    ByteReader r(data);
    std::uint32_t u = 0;
    EXPECT_TRUE(r.ReadU32(u));
    EXPECT_FALSE(r.ReadU32(u)); // only 2 bytes left
    EXPECT_TRUE(r.Failed());
    std::uint16_t h = 0;
    EXPECT_FALSE(r.ReadU16(h)); // these 2 bytes were there, but the record is already broken
    // Skipping nothing needs no bytes, so only the earlier failure can refuse it.
    EXPECT_FALSE(r.Skip(0));
    EXPECT_EQ(r.Remaining(), 0u);

    ByteReader s(data);
    EXPECT_FALSE(s.Skip(std::numeric_limits<std::size_t>::max()));
    EXPECT_TRUE(s.Failed());
}

TEST(ByteIO, CanHoldRejectsCountsBeyondTheData)
{
    const Bytes data(12, 0);
    ByteReader r(data);
    EXPECT_TRUE(r.CanHold(3, 4));
    EXPECT_FALSE(r.CanHold(4, 4));
    EXPECT_FALSE(r.CanHold(-1, 4));
    // The product must not be formed in 32 bits: 0x7FFFFFFF * 8 would wrap to -8 there and seem to
    // fit.
    EXPECT_FALSE(r.CanHold(0x7FFFFFFF, 8));
    EXPECT_FALSE(r.CanHold(std::numeric_limits<std::int64_t>::max(), 1));
    EXPECT_TRUE(r.CanHold(0, 4));
}

TEST(ByteIO, FixedTextFieldsAreZeroEndedPaddedAndCutWhole)
{
    ByteWriter w;
    EXPECT_TRUE(w.WriteFixedText(8, L"ab"));
    EXPECT_EQ(w.Bytes(), (Bytes{'a', 0, 'b', 0, 0, 0, 0, 0}));

    // 8 bytes hold 3 units; the emoji's pair would end at unit 4, so it goes whole.
    ByteWriter cut;
    EXPECT_FALSE(cut.WriteFixedText(8, L"ab\U0001F600"));
    EXPECT_EQ(cut.Bytes(), (Bytes{'a', 0, 'b', 0, 0, 0, 0, 0}));
    ByteWriter fits;
    // 10 bytes are 5 units: the letter, the emoji's two and the ending zero take 4.
    EXPECT_TRUE(fits.WriteFixedText(10, L"a\U0001F600"));

    ByteWriter all;
    all.WriteFixedText(10, L"x\u00E9\U0001F600");
    // 6 bytes leave 2 units before the ending zero, hence "to" below.
    all.WriteFixedText(6, L"toolong");
    ASSERT_EQ(all.Bytes().size(), 16u);
    ByteReader r(all.Bytes());
    std::wstring a, b;
    EXPECT_TRUE(r.ReadFixedText(10, a));
    EXPECT_TRUE(r.ReadFixedText(6, b));
    EXPECT_EQ(a, L"x\u00E9\U0001F600");
    EXPECT_EQ(b, L"to");

    // A field without a zero unit uses all of it.
    const Bytes full{'a', 0, 'b', 0};
    ByteReader f(full);
    EXPECT_TRUE(f.ReadFixedText(4, a));
    EXPECT_EQ(a, L"ab");
    EXPECT_FALSE(f.ReadFixedText(2, a));
    EXPECT_TRUE(f.Failed());
}

TEST(ByteIO, LineReaderStopsAfterLfOrAtTheCap)
{
    ByteWriter w;
    // The writer adds the LF itself, so the text's own CR comes back as part of "one\r\n".
    w.WriteUtf16Line(L"one\r");
    w.WriteUtf16Line(L"\U0001F600");
    for (char16_t u : std::u16string(u"abcdefg"))
        w.WriteU16(u);
    ByteReader r(w.Bytes());

    std::wstring line;
    bool lf = false;
    ASSERT_TRUE(r.ReadUtf16Line(100, line, lf));
    EXPECT_EQ(line, L"one\r\n");
    EXPECT_TRUE(lf);
    ASSERT_TRUE(r.ReadUtf16Line(100, line, lf));
    EXPECT_EQ(line, L"\U0001F600\n");
    EXPECT_TRUE(lf);
    // The cap ends this read after "abcd" and leaves "efg" for the next one; lf tells such a cut
    // from a finished line.
    ASSERT_TRUE(r.ReadUtf16Line(4, line, lf));
    EXPECT_EQ(line, L"abcd");
    EXPECT_FALSE(lf);
    ASSERT_TRUE(r.ReadUtf16Line(100, line, lf)); // the end of data ends the last line
    EXPECT_EQ(line, L"efg");
    EXPECT_FALSE(lf);
    // With no data left the call returns false and empties the line, unlike the unended last line
    // above, which still counts as read.
    EXPECT_FALSE(r.ReadUtf16Line(100, line, lf));
    EXPECT_EQ(line, L"");
    EXPECT_FALSE(lf);
}
