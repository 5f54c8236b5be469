// The object-state stores: set bits, flag and pick-state storage, lookup by either name, and their blocks.
#include "src/playerdata/BackSaveInfo.h"

#include <gtest/gtest.h>

namespace
{
// Serialises through Write into a fresh ByteWriter, so the tests below can index single bytes of
// the block or compare two stores by their whole output.
std::vector<std::uint8_t> Bytes(const SBaseSaveInfo& s)
{
    qelcore::ByteWriter w;
    s.Write(w);
    return w.Bytes();
}

std::vector<std::uint8_t> Bytes(const SBackSaveInfo& s)
{
    qelcore::ByteWriter w;
    s.Write(w);
    return w.Bytes();
}
} // namespace

// A set bit in SetMask says that a value is stored, while Bits holds the flag itself. The two use
// different positions because SetMask also covers values that are not flags, so Update is 0x8 in
// the mask but 0x4 in Bits.
TEST(SaveInfoEntry, EachValueHasItsSetBitAndStorage)
{
    using Setter = bool (SBaseSaveInfo::*)(const wchar_t*, const wchar_t*, int);
    const struct
    {
        Setter set;
        std::uint32_t mask, bits;
    } flags[] = {
        {&SBaseSaveInfo::SetObjectVisible, 0x1, 0x1},      {&SBaseSaveInfo::SetObjectTriVisible, 0x2, 0x2},
        {&SBaseSaveInfo::SetObjectUpdate, 0x8, 0x4},       {&SBaseSaveInfo::SetObjectRender2D, 0x80, 0x8},
        {&SBaseSaveInfo::SetObjectTopRender, 0x100, 0x10}, {&SBaseSaveInfo::SetObjectAlwaysPick, 0x200, 0x20},
    };
    for (const auto& f : flags)
    {
        // Each row needs its own store: with a shared one the mask would collect the bits of
        // earlier rows and the exact comparisons would fail.
        SBaseSaveInfo s;
        EXPECT_TRUE((s.*f.set)(L"o", nullptr, 7)); // any non-zero value stores 1
        ASSERT_EQ(s.GetEntries().size(), 1u);
        EXPECT_EQ(s.GetEntries()[0].SetMask, f.mask);
        EXPECT_EQ(s.GetEntries()[0].Bits, f.bits);
        (s.*f.set)(L"o", nullptr, 0);
        // Storing 0 clears the flag but keeps its set bit, which is how "stored as off" differs
        // from "never stored".
        EXPECT_EQ(s.GetEntries()[0].SetMask, f.mask);
        EXPECT_EQ(s.GetEntries()[0].Bits, 0u);
    }

    SBaseSaveInfo s;
    s.SetObjectPosition(L"o", nullptr, {1, 2, 3});
    s.SetObjectInt(L"o", nullptr, -4);
    s.SetObjectFloat(L"o", nullptr, 0.5f);
    // Position is 0x4, Int 0x10 and Float 0x40. All three land in one entry because the name is
    // the same.
    EXPECT_EQ(s.GetEntries()[0].SetMask, 0x4u | 0x10u | 0x40u);
}

TEST(SaveInfoEntry, PickStateIsFourBitsAboveTheFlags)
{
    SBaseSaveInfo s;
    s.SetObjectVisible(L"o", nullptr, 1);
    s.SetObjectAlwaysPick(L"o", nullptr, 1);
    s.SetObjectPickState(L"o", nullptr, 0xF);
    // The pick state fills bits 28 to 31: 0xF gives 0xF0000000, joined by Visible 0x1 and
    // AlwaysPick 0x20.
    EXPECT_EQ(s.GetEntries()[0].Bits, 0xF0000021u);

    // Wider values keep their low four bits instead of spilling elsewhere.
    s.SetObjectPickState(L"o", nullptr, 0x13);
    // 0x13 keeps only 3, and the new value replaces the old 0xF instead of being ORed into it,
    // which would have left 0xF.
    EXPECT_EQ(s.GetEntries()[0].Bits, 0x30000021u);
    s.SetObjectPickState(L"o", nullptr, -1);
    int pick = 0;
    EXPECT_TRUE(s.GetObjectPickState(L"o", nullptr, pick));
    // The low four bits of -1 are all ones, and the getter returns them unsigned, so 15 comes back
    // and not -1.
    EXPECT_EQ(pick, 0xF);

    s.UnsetObjectPickState(L"o", nullptr);
    EXPECT_EQ(s.GetEntries()[0].Bits, 0x21u);
    // Unsetting clears the four value bits and the pick state's set bit, leaving Visible 0x1 and
    // AlwaysPick 0x200.
    EXPECT_EQ(s.GetEntries()[0].SetMask, 0x201u);
}

TEST(BaseSaveInfo, GettersAnswerForTheEntryAndWriteOnlyStoredValues)
{
    SBaseSaveInfo s;
    s.SetObjectVisible(L"door", nullptr, 0);
    int v = 9;
    EXPECT_TRUE(s.GetObjectVisible(L"door", nullptr, v));
    EXPECT_EQ(v, 0);
    int i = 9;
    // True means that the entry exists, not that Int was stored. The output keeps its 9, so a
    // caller has to preload the default it wants.
    EXPECT_TRUE(s.GetObjectInt(L"door", nullptr, i));
    EXPECT_EQ(i, 9);
    EXPECT_FALSE(s.GetObjectInt(L"window", nullptr, i));
}

TEST(BaseSaveInfo, EitherNameFindsTheFirstMatchingEntry)
{
    SBaseSaveInfo s;
    EXPECT_FALSE(s.SetObjectVisible(nullptr, L"", 1)) << "no usable name";
    EXPECT_FALSE(s.SetObjectVisible(L"", nullptr, 1));
    EXPECT_TRUE(s.GetEntries().empty());

    // An empty first name counts as missing, so the new entry takes the second name.
    EXPECT_TRUE(s.SetObjectVisible(L"", L"lamp_t", 1));
    EXPECT_EQ(s.GetEntries()[0].Name, L"lamp_t");
    EXPECT_TRUE(s.HasObjectState(L"lamp", L"lamp_t"));
    EXPECT_FALSE(s.HasObjectState(L"Lamp_T", nullptr));

    s.SetObjectInt(L"other", nullptr, 1);
    // The first entry in list order that matches either name wins, not the one matching name.
    s.SetObjectFloat(L"other", L"lamp_t", 2.0f);
    // The list is lamp_t, then other. Entry 0 matches through the second name and entry 1 through
    // the first, and the walk stops at entry 0. Changing the search order would send values to a
    // different entry.
    EXPECT_TRUE(s.GetEntries()[0].IsSet(ESaveValue::Float));
    EXPECT_FALSE(s.GetEntries()[1].IsSet(ESaveValue::Float));
}

TEST(BaseSaveInfo, UnsetRemovesAnEntryLeftWithNothing)
{
    SBaseSaveInfo s;
    s.SetObjectVisible(L"a", nullptr, 1);
    s.SetObjectInt(L"b", nullptr, 1);
    s.SetObjectInt(L"c", nullptr, 1);
    s.UnsetObjectInt(L"a", nullptr); // not stored: the entry keeps Visible
    EXPECT_TRUE(s.HasObjectState(L"a", nullptr));
    // Visible was the last set bit, so clearing it drops the whole entry and b moves up to index
    // 0.
    s.UnsetObjectVisible(L"a", nullptr);
    EXPECT_FALSE(s.HasObjectState(L"a", nullptr));
    ASSERT_EQ(s.GetEntries().size(), 2u);
    EXPECT_EQ(s.GetEntries()[0].Name, L"b");

    // An entry with nothing set (as a file may hold it) goes with the first unset aimed at it.
    SSaveInfoEntry empty;
    empty.Name = L"z";
    // False here means the entry was new, not that it was refused: the unset below finds it and
    // removes it, although Float was never stored.
    EXPECT_FALSE(s.SetObjectState(empty));
    s.UnsetObjectFloat(L"z", nullptr);
    EXPECT_FALSE(s.HasObjectState(L"z", nullptr));

    EXPECT_TRUE(s.RemoveObjectState(nullptr, L"c"));
    EXPECT_FALSE(s.RemoveObjectState(nullptr, L"c"));
}

TEST(BaseSaveInfo, WholeEntriesAreCopiedInAndOutByName)
{
    SBaseSaveInfo s;
    SSaveInfoEntry e;
    e.Name = L"box";
    // 0x14 is Position 0x4 plus Int 0x10. The caller fills in the mask itself when it hands over a
    // whole entry.
    e.SetMask = 0x14;
    e.Int = 5;
    e.Position = {1, 1, 1};
    EXPECT_FALSE(s.SetObjectState(e));
    e.Int = 6;
    // The result is true when an entry of that name was replaced and false when one was added.
    EXPECT_TRUE(s.SetObjectState(e));
    SSaveInfoEntry out;
    // The name is the search key; the other fields are filled from the stored entry.
    out.Name = L"box";
    EXPECT_TRUE(s.GetObjectState(out));
    EXPECT_EQ(out.Int, 6);
    EXPECT_EQ(s.GetEntries().size(), 1u);
}

TEST(BaseSaveInfo, RecordHasItsLayoutAndLongNamesAreCut)
{
    SBaseSaveInfo s;
    s.SetObjectPosition(std::wstring(60, L'x').c_str(), nullptr, {1.0f, 0.0f, -1.0f});
    s.SetObjectInt(std::wstring(60, L'x').c_str(), nullptr, 0x01020304);
    const auto bytes = Bytes(s);
    // A 4-byte count, then 128 bytes per record. The name takes bytes 0 to 99 of the record, two
    // per character, so 49 characters and a terminator fit. Both setters used the same 60 letters
    // and so share one record.
    ASSERT_EQ(bytes.size(), 4u + 128u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4 + 96], 'x');   // the 49th character
    EXPECT_EQ(bytes[4 + 98], 0);     // then the terminator
    EXPECT_EQ(bytes[4 + 100], 0x14); // set mask
    EXPECT_EQ(bytes[4 + 108], 0x04); // Int, little-endian
    // 1.0f is 0x3F800000. Position.x starts at 116 in the record, so its high byte is at 119; z
    // starts at 124 and ends at 127.
    EXPECT_EQ(bytes[4 + 119], 0x3F); // Position.x = 1.0f
    EXPECT_EQ(bytes[4 + 127], 0xBF); // Position.z = -1.0f

    SBaseSaveInfo back;
    qelcore::ByteReader r(bytes);
    ASSERT_TRUE(back.Read(r));
    EXPECT_EQ(back.GetEntries()[0].Name, std::wstring(49, L'x'));
    EXPECT_EQ(Bytes(back), bytes);
}

TEST(BaseSaveInfo, ShortBlockFailsKeepingWholeRecords)
{
    SBaseSaveInfo s;
    s.SetObjectVisible(L"a", nullptr, 1);
    s.SetObjectVisible(L"b", nullptr, 1);
    auto bytes = Bytes(s);
    // The full block is 4 + 2 * 128 = 260 bytes, so one byte less leaves the second record
    // incomplete.
    bytes.resize(bytes.size() - 1);
    SBaseSaveInfo back;
    back.SetObjectInt(L"old", nullptr, 1);
    qelcore::ByteReader r(bytes);
    EXPECT_FALSE(back.Read(r));
    // Read discards the earlier contents even when it fails, so a caller can't count on the old
    // state after a false.
    EXPECT_FALSE(back.HasObjectState(L"old", nullptr));

    // A count of -1 is read as no records: the read succeeds and leaves the store empty.
    std::vector<std::uint8_t> negative = {0xFF, 0xFF, 0xFF, 0xFF};
    qelcore::ByteReader n(negative);
    EXPECT_TRUE(back.Read(n));
    EXPECT_TRUE(back.Empty());
}

TEST(BackSaveInfo, RegionQuestionLeavesAnEmptyStoreThatIsSaved)
{
    SBackSaveInfo b;
    int v = 3;
    EXPECT_FALSE(b.GetRegionObjectVisible(L"reg", L"lid", nullptr, v));
    EXPECT_EQ(v, 3);
    // Asking about an unknown region creates its store, so a mere question changes what gets
    // written.
    EXPECT_TRUE(b.HasRegionSaveInfo(L"reg"));
    // own count 0, region count 1, the name, the region's count 0
    EXPECT_EQ(Bytes(b).size(), 4u + 4u + 60u + 4u);
}

TEST(BackSaveInfo, BlockRoundTripsAndARepeatedRegionKeepsTheFirst)
{
    SBackSaveInfo b;
    b.SetObjectVisible(L"door", nullptr, 1);
    // Inserted as reg_b before reg_a, so the order check below can't pass by insertion order
    // alone.
    b.SetRegionObjectInt(L"reg_b", L"lid", nullptr, 2);
    b.SetRegionObjectInt(L"reg_a", L"lid", nullptr, 1);
    b.SetRegionObjectInt(std::wstring(40, L'r'), L"lid", nullptr, 3);
    const auto bytes = Bytes(b);

    SBackSaveInfo back;
    qelcore::ByteReader r(bytes);
    ASSERT_TRUE(back.Read(r));
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_EQ(back.GetRegions().begin()->first, L"reg_a") << "regions are written in name order";
    // The region name field is 60 bytes, room for 29 characters and a terminator, so the 40
    // letters come back cut.
    EXPECT_TRUE(back.GetRegions().count(std::wstring(29, L'r')));

    // Two stores under one name: the first read stays.
    qelcore::ByteWriter w;
    // Builds the block by hand, since the region map can't hold one name twice: an empty own
    // store, the region count, then a name and a store for each region.
    SBaseSaveInfo().Write(w);
    w.WriteI32(2);
    for (int value : {10, 20})
    {
        w.WriteFixedText(60, L"reg");
        SBaseSaveInfo s;
        s.SetObjectInt(L"lid", nullptr, value);
        s.Write(w);
    }
    SBackSaveInfo twice;
    qelcore::ByteReader r2(w.Bytes());
    ASSERT_TRUE(twice.Read(r2));
    int v = 0;
    twice.GetRegionObjectInt(L"reg", L"lid", nullptr, v);
    EXPECT_EQ(v, 10);
    EXPECT_EQ(twice.GetRegions().size(), 1u);
}
