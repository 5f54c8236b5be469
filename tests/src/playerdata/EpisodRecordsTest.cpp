// The binary episode records: every reader against the writer, the text-line rules and damaged records.
#include "src/playerdata/ActionMap.h"
#include "src/playerdata/RecordText.h"

#include <gtest/gtest.h>

namespace
{
// Spells out UTF-16LE by hand, low byte first, so the input does not depend on the writer under
// test. A line feed becomes 0x0A 0x00.
std::vector<std::uint8_t> Units(std::u16string_view units)
{
    std::vector<std::uint8_t> b;
    for (char16_t u : units)
    {
        b.push_back(static_cast<std::uint8_t>(u & 0xFF));
        b.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return b;
}

// The seed goes into the verb, the first text, the first number and the key tip, so lines that
// swap places in a list no longer compare equal. The other fields hold awkward values: an empty
// text, negative numbers and the largest int.
SActionLine FullLine(int seed)
{
    SActionLine l;
    l.verb = static_cast<EActionName>(seed);
    l.object = static_cast<EActionType>(0xDEADBEEF); // any code is taken as stored
    l.par1 = L"obj_" + std::to_wstring(seed);
    l.par2 = L"alpha+_0.2";
    // The emoji takes two UTF-16 units, and the carriage return at the end must not be stripped
    // together with the line feed that closes a text.
    l.par3 = L"\U0001F600 text\r";
    l.par4 = L"";
    l.par_i1 = seed;
    l.par_i2 = -2;
    l.par_i3 = 3;
    l.par_i4 = 0x7FFFFFFF;
    l.par_f1 = 0.5f;
    l.par_f2 = -1.0f;
    l.par_f3 = 1e10f;
    l.delay = 0.25f;
    l.time = -1.0f; // not clamped in this form
    l.time2 = 3.0f;
    l.key_tips = L"tip_" + std::to_wstring(seed);
    return l;
}

// Covers the nesting: two lines, a block with two conditions and a line, and a block with nothing
// in it. The default condition and the empty block show that lists are stored by count and not
// ended by an empty entry.
SAction FullAction(const std::wstring& name)
{
    SAction a;
    a.Name = name;
    a.Ref = 0;
    a.Ret = 2;
    a.Lines = {FullLine(1), FullLine(2)};
    SActionIf block;
    block.Ret = 5;
    SActionCondition c;
    c.kind = EConditionName::RefQual;
    c.object = EConditionType::Predmet;
    c.par1 = L"key";
    c.par4 = L"x";
    c.par_i1 = -7;
    block.Conditions = {c, SActionCondition{}};
    block.Lines = {FullLine(3)};
    a.Ifs = {block, SActionIf{}};
    return a;
}

// EXPECT does not stop the test, so after a failed write the bytes gathered so far still come back
// and the checks that follow run on them.
template <typename T> std::vector<std::uint8_t> Dat(const T& record)
{
    qelcore::ByteWriter w;
    EXPECT_TRUE(record.WriteDat(w));
    return w.Bytes();
}

// Match leaves delay out whatever the mask is, so it needs a check of its own.
void ExpectSameLine(const SActionLine& a, const SActionLine& b)
{
    EXPECT_TRUE(a.Match(b, 0xFFFF));
    EXPECT_EQ(a.delay, b.delay);
}
} // namespace

// Each record is written, read into a fresh object and compared. Nothing may remain in the reader,
// because in a map the next record starts right behind this one.
TEST(EpisodRecords, EveryRecordReadsBackAsWritten)
{
    const SActionLine line = FullLine(4);
    SActionLine lineBack;
    auto bytes = Dat(line);
    qelcore::ByteReader lr(bytes);
    ASSERT_TRUE(lineBack.ReadDat(lr));
    EXPECT_EQ(lr.Remaining(), 0u);
    ExpectSameLine(lineBack, line);
    EXPECT_EQ(static_cast<std::uint32_t>(lineBack.object), 0xDEADBEEFu);
    EXPECT_EQ(lineBack.time, -1.0f);

    const SAction action = FullAction(L"a_full");
    SAction actionBack;
    bytes = Dat(action);
    qelcore::ByteReader ar(bytes);
    ASSERT_TRUE(actionBack.ReadDat(ar));
    EXPECT_EQ(ar.Remaining(), 0u);
    EXPECT_EQ(actionBack.Ref, 0) << "Ref is taken as stored";
    EXPECT_EQ(actionBack.Ret, 2);
    ASSERT_EQ(actionBack.Lines.size(), 2u);
    ExpectSameLine(actionBack.Lines[1], action.Lines[1]);
    ASSERT_EQ(actionBack.Ifs.size(), 2u);
    EXPECT_EQ(actionBack.Ifs[0].Ret, 5);
    ASSERT_EQ(actionBack.Ifs[0].Conditions.size(), 2u);
    const SActionCondition& c = actionBack.Ifs[0].Conditions[0];
    EXPECT_EQ(c.kind, EConditionName::RefQual);
    EXPECT_EQ(c.object, EConditionType::Predmet);
    EXPECT_EQ(c.par1, L"key");
    EXPECT_EQ(c.par4, L"x");
    EXPECT_EQ(c.par_i1, -7);
    EXPECT_EQ(actionBack.Ifs[0].Conditions[1].kind, EConditionName::Unknown);
    ExpectSameLine(actionBack.Ifs[0].Lines[0], action.Ifs[0].Lines[0]);
    EXPECT_TRUE(actionBack.Ifs[1].Conditions.empty()) << "a block without conditions survives this form";
    // Writing the copy again also covers fields without a check of their own, such as the
    // remaining parameters of the conditions.
    EXPECT_EQ(Dat(actionBack), bytes);
}

// Of the four source actions a_empty is lost on the way through the file, while a_ret0 is kept for
// its Ret of 0 and a_block for its block. With the a_full already in the target this makes 3.
TEST(EpisodRecords, MapKeepsOnlyActionsWithSomethingToDoAndAddsToWhatItHolds)
{
    SActionMap source;
    source.Insert(L"a_full", FullAction(L"a_full"));
    SAction empty;
    empty.Name = L"a_empty";
    source.Insert(empty.Name, empty);
    empty.Name = L"a_ret0";
    empty.Ret = 0;
    source.Insert(empty.Name, empty);
    SAction blockOnly;
    blockOnly.Name = L"a_block";
    blockOnly.Ifs.emplace_back();
    source.Insert(blockOnly.Name, blockOnly);
    const auto bytes = Dat(source);

    SActionMap map;
    // This a_full has no lines while the stored one has two, so the check at the end tells which
    // of them survived.
    SAction first;
    first.Name = L"a_full";
    first.Ret = 0;
    map.Insert(first.Name, first);
    qelcore::ByteReader r(bytes);
    ASSERT_TRUE(map.ReadDat(r));
    EXPECT_EQ(map.Size(), 3u);
    const SAction* a = nullptr;
    EXPECT_FALSE(map.FindAction(L"a_empty", a));
    EXPECT_TRUE(map.FindAction(L"a_ret0", a));
    EXPECT_TRUE(map.FindAction(L"a_block", a));
    ASSERT_TRUE(map.FindAction(L"a_full", a));
    EXPECT_TRUE(a->Lines.empty()) << "the action already there stays";
}

// A line ends at a line feed or at the end of the data, and 259 units is the most that is read for
// one line. 258 characters and a line feed just fit; 259 characters without one use up the cap and
// fail.
TEST(EpisodRecords, TextLineRules)
{
    const struct
    {
        std::u16string units;
        bool ok;
        std::wstring text;
    } cases[] = {
        {u"abc\n", true, L"abc"},
        {u"abc\r\n", true, L"abc\r"}, // a carriage return stays
        {u"abc", true, L"abc"},       // the last line of a file keeps its last character
        {u"\n", true, L""},
        {u"", false, L""},
        {std::u16string(258, u'x') + u"\n", true, std::wstring(258, L'x')},
        {std::u16string(259, u'x'), false, L""}, // the cap reached without a line feed
        {std::u16string(300, u'x') + u"\n", false, L""},
    };
    for (const auto& c : cases)
    {
        const auto bytes = Units(c.units);
        qelcore::ByteReader r(bytes);
        std::wstring text;
        EXPECT_EQ(playerdata::ReadDatLine(r, text), c.ok) << c.units.size();
        // The text left behind by a failed read is not pinned down.
        if (c.ok)
        {
            EXPECT_EQ(text, c.text);
        }
    }

    // The writer refuses what ReadDatLine could not give back: an inner line feed would end the
    // text early, and 259 units leave no room for the closing one. Refused texts must add no
    // bytes, or the record would be damaged halfway.
    qelcore::ByteWriter w;
    EXPECT_FALSE(playerdata::WriteDatLine(w, L"two\nlines"));
    EXPECT_FALSE(playerdata::WriteDatLine(w, std::wstring(259, L'x')));
    EXPECT_FALSE(playerdata::WriteDatLine(w, std::wstring(130, L'\U0001F600'))) << "260 units";
    EXPECT_TRUE(w.Bytes().empty());
    EXPECT_TRUE(playerdata::WriteDatLine(w, std::wstring(129, L'\U0001F600'))) << "258 units is the limit";
    // 129 emoji are 258 units; with the line feed that makes 259 units of two bytes, 518 bytes.
    EXPECT_EQ(w.Bytes().size(), 259u * 2);
}

// Cuts the record at each length from 0 to one byte short, so the end of data falls inside counts,
// texts and numbers alike.
TEST(EpisodRecords, EveryCutOfAMapRecordFailsCleanly)
{
    SActionMap source;
    for (const wchar_t* name : {L"a_1", L"a_2", L"a_3"})
        source.Insert(name, FullAction(name));
    const auto bytes = Dat(source);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        SActionMap map;
        // The reader gets the full buffer with a shortened length. The missing bytes are still in
        // memory, so a read past the limit would succeed and show up here as a failure.
        qelcore::ByteReader r(bytes.data(), cut);
        EXPECT_FALSE(map.ReadDat(r)) << "cut at " << cut;
    }
}

// The first row claims 0x7FFFFFFF actions and the second 0x10000000 conditions behind a zero
// number. The third has an empty name, two numbers of 1 and then 2 lines that are not there.
// Sizing a list from such a count would ask for a huge amount of memory before the missing data is
// noticed.
TEST(EpisodRecords, CountsBeyondTheDataFailBeforeReading)
{
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool (*read)(qelcore::ByteReader&);
    } cases[] = {
        {"map", {0xFF, 0xFF, 0xFF, 0x7F}, [](qelcore::ByteReader& r) { return SActionMap().ReadDat(r); }},
        {"block conditions",
         {0, 0, 0, 0, 0x00, 0x00, 0x00, 0x10},
         [](qelcore::ByteReader& r) { return SActionIf().ReadDat(r); }},
        {"action lines",
         {'\n', 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0},
         [](qelcore::ByteReader& r) { return SAction().ReadDat(r); }},
    };
    for (const auto& c : cases)
    {
        qelcore::ByteReader r(c.bytes);
        EXPECT_FALSE(c.read(r)) << c.what;
    }

    // A negative count is an empty list.
    const std::vector<std::uint8_t> negative = {0xFE, 0xFF, 0xFF, 0xFF};
    // The four bytes are -2 as a little-endian int. Taken as unsigned, the count would be over
    // four billion and the read would fail.
    qelcore::ByteReader r(negative);
    SActionMap map;
    EXPECT_TRUE(map.ReadDat(r));
    EXPECT_TRUE(map.Empty());
}
