// The profile file: its exact bytes, reading back what was written, and the list of profile files on disk.
#include "engine/base/AtomicFile.h"
#include "engine/base/ByteIO.h"
#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "src/playerdata/ProfileFileName.h"
#include "src/playerdata/UserProfiles.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// For a profile without a name the writer adds nothing, so the result is then an empty vector.
std::vector<std::uint8_t> Bytes(const CUserProfile& p)
{
    qelcore::ByteWriter w;
    CUserProfiles::WriteUser(p, w);
    return w.Bytes();
}

// Reads a little-endian number whatever the byte order of the machine. The last byte is widened to
// unsigned first, because shifting it by 24 as an int could reach the sign bit. The caller must
// leave four bytes behind the offset.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete on return.
void WriteRaw(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file must exist, since the result of the read is dereferenced straight away.
std::vector<std::uint8_t> ReadRaw(const fs::path& path)
{
    return *qelcore::platform::ReadFileBytes(path.string());
}

CUserProfile Named(const std::wstring& name)
{
    CUserProfile p;
    p.Name = name;
    return p;
}

// Every stored field away from its default, every list with two entries, a scene with a region.
CUserProfile Populated()
{
    // The name leaves ASCII and ends in an emoji, which takes two units in the UTF-16 name field.
    CUserProfile p = Named(L"Ærøskøbing \U0001F600");
    p.NameStep = L"Step_004";
    p.NameEpisod = L"Ep_Main";
    p.LogicInfo.EpisodName = L"Ep_Main";
    p.LogicInfo.LastBack = L"Back_2";
    p.LogicInfo.HogFlag = 1;
    p.LogicInfo.SpareInt = 7;
    p.LogicInfo.SpareFloat = 2.5f;
    p.LogicInfo.End = 3;
    p.LogicInfo.Backs[L"Back_1"].End = 2;
    p.LogicInfo.Backs[L"Back_1"].RegionEnd[L"Back_1_reg_1"] = 1;
    p.LogicInfo.Backs[L"Back_1"].RegionBeg[L"Back_1_reg_1"] = 1;
    p.LogicInfo.SetSimpleState(L"find", L"key", 1);
    p.LogicInfo.SetSimpleText(L"find", L"key", L"tip_key");
    SSadanieComplex vase{L"vase", 1, 1, {}, L"tip_vase"};
    vase.Kusoks.push_back({1, 1, 2, {}});
    vase.Kusoks.back().SetText(L"shard");
    p.LogicInfo.SetComplex(L"hog", vase);
    SAction a;
    a.Name = L"a_open_door";
    a.Ref = 4;
    p.LogicInfo.Actions.Actions.Insert(a.Name, a);
    p.LogicInfo.Actions.Backs[L"Back_1"].Regions[L"Back_1_reg_1"].Insert(a.Name, a);
    p.SetObjectVisible(L"Back_1", L"door", L"door_t", 1);
    p.SetObjectPickState(L"Back_1", L"door", nullptr, 3);
    p.SetRegionObjectPosition(L"Back_1", L"Back_1_reg_1", L"lid", nullptr, {1.0f, -2.0f, 3.5f});
    p.AddPredmet(L"key", 1);
    p.AddPredmet(L"rope", 0);
    p.Counters[L"c1"] = -5;
    p.Counters[L"c2"] = 9;
    p.SoundVolume = 0.25f;
    p.EffectVolume = 0.5f;
    p.MusikVolume = 0.75f;
    p.ShowTutorial = 0;
    p.SystemCursor = 1;
    p.Width = 1280;
    p.Height = 720;
    p.Wide = 1;
    p.FullScreen = 1;
    p.AfterHogPredmet = L"lamp";
    p.Back19ClipFlag = 1;
    p.DnevnikNotes = {L"note_1", L"note_2"};
    p.DnevnikPage = 2;
    p.MapLocations = {L"Back_1", L"Back_2"};
    p.MapLocation = L"Back_2";
    p.Scrolls = {3, 11};
    p.PlayingRolik = L"Rolik_1";
    p.Difficulty = 2;
    p.CollectiblesFound = 4;
    p.Reserved = 5;
    p.MapHintState = 2;
    p.MapOpened = 1;
    p.MapSwitch1 = 0;
    p.MapSwitch2 = 0;
    p.HintTimer = 10.5f;
    p.HogHintTimer = 20.5f;
    p.SkipTimer = 30.5f;
    p.BonusOpen = 1;
    p.StoryRoute = 2;
    p.StoryCompletions = 3;
    p.WinTextState = 1;
    p.MusicTrack = 6;
    p.MusicFadeVolume = 0.125f;
    p.MusicRestartTime = 4.0f;
    p.CompletedMiniGames = {L"B10_MG", L"B24_MG"};
    p.SeenRoliki = {L"Rolik_1", L"Rolik_2"};
    return p;
}
} // namespace

// Checks the layout against numbers written by hand. A round trip alone would still pass if writer
// and reader moved a field together, and existing profile files would then no longer load.
TEST(ProfileFile, DefaultProfileHasTheGoldenBytes)
{
    const std::vector<std::uint8_t> bytes = Bytes(Named(L"Bob"));
    // Empty lists still cost their 4-byte counts and empty texts their full width, so 1364 bytes
    // is the smallest size a named profile can have.
    ASSERT_EQ(bytes.size(), 1364u);

    std::vector<std::uint8_t> expected(1364, 0);
    // Stores the number low byte first, as the file has it. The rest of the buffer stays zero, so
    // the calls below list the places where a default profile is not zero.
    const auto put = [&](std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            expected[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The bit patterns of 1.0f and -1.0f, so floats can go through the same helper as integers.
    constexpr std::uint32_t kOne = 0x3F800000, kMinusOne = 0xBF800000;
    // The name field starts at 4 with 520 bytes, and the step and episode names take 100 each.
    // That puts ShowTutorial at 724, SystemCursor at 728 and the first volume at 732.
    put(0, 2);         // version
    expected[4] = 'B'; // name, UTF-16LE
    expected[6] = 'o';
    expected[8] = 'b';
    put(724, 1);    // ShowTutorial
    put(732, kOne); // sound, effect and music volumes
    put(736, kOne);
    put(740, kOne);
    // 820..1055: the empty task-state block, all zero; then the zero counts and empty texts.
    put(1308, 1); // MapSwitch1, MapSwitch2
    put(1312, 1);
    put(1344, 0xFFFFFFFF); // MusicTrack -1
    put(1348, kOne);       // MusicFadeVolume
    put(1352, kMinusOne);  // MusicRestartTime
    // Stops at the first differing byte. A field of the wrong width shifts the rest, so later
    // differences would say nothing new.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], expected[i]) << "at offset " << i;
}

// Every stored field holds its own value, so two fields of one type that were written and read in
// swapped order would show here although they read back.
TEST(ProfileFile, OneOfEverythingHasTheGoldenBytes)
{
    CUserProfile p = Named(L"Ann");
    p.NameStep = L"S";
    p.NameEpisod = L"E";
    p.ShowTutorial = 2;
    p.SystemCursor = 3;
    p.SoundVolume = 0.25f;
    p.EffectVolume = 0.5f;
    p.MusikVolume = 0.75f;
    p.Width = 4;
    p.Height = 5;
    p.Wide = 6;
    p.FullScreen = 7;
    p.AfterHogPredmet = L"H";
    SLogicInfo& l = p.LogicInfo;
    l.EpisodName = L"e";
    l.LastBack = L"l";
    l.HogFlag = 8;
    l.SpareInt = 9;
    l.SpareFloat = 1.5f;
    l.End = 10;
    // End 11, Beg 12, one region for each of the two region maps, and an empty source file, which
    // the block does not store.
    l.Backs[L"b"] = {11, 12, {{L"re", 13}}, {{L"rb", 14}}, {}};
    l.SetSimple(L"s", {L"sn", 15, L"st"});
    SSadanieComplex task{L"cn", 16, 17, {{18, 19, 20, {}}}, L"ct"};
    task.Kusoks[0].SetText(L"k");
    l.SetComplex(L"c", task);
    SAction a;
    a.Name = L"na";
    a.Ref = 21;
    // The map key ka differs from the action name na because the file holds both. Equal texts
    // would hide a writer that stored one of them twice.
    l.Actions.Actions.Insert(L"ka", a);
    a.Name = L"nb";
    a.Ref = 22;
    l.Actions.Backs[L"sb"].Actions.Insert(L"kb", a);
    a.Name = L"nc";
    a.Ref = 23;
    l.Actions.Backs[L"sb"].Regions[L"rg"].Insert(L"kc", a);
    // Three setters on one object of the scene's own store, then two on an object of region R. The
    // expected records below must show just these values as set.
    p.SetObjectUpdate(L"B", L"o", nullptr, 1);
    p.SetObjectPickState(L"B", L"o", nullptr, 3);
    p.SetObjectInt(L"B", L"o", nullptr, 24);
    p.SetRegionObjectFloat(L"B", L"R", L"q", nullptr, 2.5f);
    p.SetRegionObjectPosition(L"B", L"R", L"q", nullptr, {1.0f, 2.0f, 3.0f});
    p.AddPredmet(L"p", 25);
    p.Counters[L"k"] = 26;
    p.Back19ClipFlag = 27;
    p.DnevnikNotes = {L"d"};
    p.DnevnikPage = 28;
    p.MapLocations = {L"m"};
    p.MapLocation = L"ml";
    p.Scrolls = {29};
    p.PlayingRolik = L"r";
    p.Difficulty = 2; // the values a read accepts: difficulty 0..2, volumes 0..1
    p.CollectiblesFound = 31;
    p.Reserved = 32;
    p.MapHintState = 33;
    p.MapOpened = 34;
    p.MapSwitch1 = 35;
    p.MapSwitch2 = 36;
    p.HintTimer = 3.5f;
    p.HogHintTimer = 4.5f;
    p.SkipTimer = 5.5f;
    p.BonusOpen = 37;
    p.StoryRoute = 38;
    p.StoryCompletions = 39;
    p.WinTextState = 40;
    p.MusicTrack = 41;
    p.MusicFadeVolume = 0.625f;
    p.MusicRestartTime = 7.5f;
    p.CompletedMiniGames = {L"g"};
    p.SeenRoliki = {L"v"};

    std::vector<std::uint8_t> e;
    // Builds the expected bytes without the project's ByteWriter, so a mistake in that class
    // cannot cancel itself out.
    const auto u32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            e.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Takes the bits of the float unchanged; a plain conversion would turn 0.25f into 0.
    const auto f32 = [&](float v) { u32(std::bit_cast<std::uint32_t>(v)); };
    // n is the field width in bytes, and a character takes two. text(520, "Ann") gives 6 bytes of
    // text and 514 zeros. The text must fit its field, because the unsigned subtraction would wrap
    // around otherwise.
    const auto text = [&](std::size_t n, std::string_view ascii)
    {
        for (char c : ascii)
            e.insert(e.end(), {static_cast<std::uint8_t>(c), 0});
        e.insert(e.end(), n - 2 * ascii.size(), 0);
    };
    u32(2);
    text(520, "Ann");
    text(100, "S");
    text(100, "E");
    // ShowTutorial and SystemCursor, then the volumes in the order sound, effect, music.
    u32(2);
    u32(3);
    f32(0.25f);
    f32(0.5f);
    f32(0.75f);
    u32(4);
    u32(5);
    u32(6);
    u32(7);
    text(60, "H");
    // task state: head, scenes, simple tasks, complex tasks, action tables
    text(100, "e");
    text(100, "l");
    u32(8);
    u32(9);
    f32(1.5f);
    u32(10);
    // The comma operator runs the calls from left to right, so a record can be read as one line:
    // scene count, name, End, Beg, then the two region lists, each with its own count.
    u32(1), text(100, "b"), u32(11), u32(12), u32(1), text(100, "re"), u32(13), u32(1), text(100, "rb"),
        u32(14);
    u32(1), text(100, "s"), u32(1), text(100, "sn"), u32(15), text(100, "st");
    // Behind the task name come 16 and 17, then the piece count, the three numbers of the piece
    // and its text. The text of the task itself closes the record.
    u32(1), text(100, "c"), u32(1), text(100, "cn"), u32(16), u32(17), u32(1), u32(18), u32(19), u32(20);
    text(100, "k"), text(100, "ct");
    // An action is its map key, its own name and the run counter; there is no script line here.
    u32(1), text(100, "ka"), text(100, "na"), u32(21);
    // One scene table: the scene name, its own actions, then its regions with theirs. The own
    // actions of the episode came before it, and the names need no marker because each list starts
    // with a count.
    u32(1), text(100, "sb"), u32(1), text(100, "kb"), text(100, "nb"), u32(22);
    u32(1), text(100, "rg"), u32(1), text(100, "kc"), text(100, "nc"), u32(23);
    // scene states: own store, then the region stores
    u32(1), text(60, "B");
    // Three bits in the first word match the three setters called on o. The second word holds
    // small values packed together, where the pick state 3 appears as 3 shifted up by 28 bits.
    // Then comes the int 24, and the float and the position stay zero.
    u32(1), text(100, "o"), u32(0x8 | 0x10 | 0x20), u32(0x4 | 0x30000000), u32(24), f32(0), f32(0), f32(0),
        f32(0);
    u32(1), text(60, "R");
    // Two bits for the two setters called on q. The int slot is zero but still written, so an
    // object record has the same size whatever is set.
    u32(1), text(100, "q"), u32(0x40 | 0x4), u32(0), u32(0), f32(2.5f), f32(1), f32(2), f32(3);
    u32(1), text(80, "p"), u32(25);
    u32(1), text(60, "k"), u32(26);
    u32(27);
    u32(1), text(60, "d");
    u32(28);
    u32(1), text(60, "m");
    text(100, "ml");
    u32(1), u32(29);
    text(100, "r");
    // Difficulty stands outside the running numbers because a read takes only 0 to 2.
    u32(2);
    // CollectiblesFound, Reserved, MapHintState, MapOpened and the two map switches carry 31 to 36
    // in file order, so a swapped pair breaks the sequence.
    for (std::uint32_t v = 31; v <= 36; ++v)
        u32(v);
    f32(3.5f);
    f32(4.5f);
    f32(5.5f);
    // BonusOpen, StoryRoute, StoryCompletions, WinTextState and MusicTrack, 37 to 41.
    for (std::uint32_t v = 37; v <= 41; ++v)
        u32(v);
    f32(0.625f);
    f32(7.5f);
    u32(1), text(60, "g");
    u32(1), text(60, "v");

    const std::vector<std::uint8_t> bytes = Bytes(p);
    // Compared before the loop, which runs over the written bytes and would index past a shorter
    // expected buffer.
    ASSERT_EQ(bytes.size(), e.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], e[i]) << "at offset " << i;
    CUserProfile q;
    // Reads the hand-made bytes and not those of the writer, so the reader is held to the same
    // layout on its own.
    qelcore::ByteReader r(e);
    ASSERT_TRUE(CUserProfiles::ReadUser(q, r));
    EXPECT_EQ(Bytes(q), e);
}

TEST(ProfileFile, PopulatedProfileReadsBackFieldForField)
{
    const CUserProfile p = Populated();
    const std::vector<std::uint8_t> bytes = Bytes(p);
    // The head is at fixed offsets whatever the lists hold.
    EXPECT_EQ(U32At(bytes, 744), 1280u);
    // Width is at 744, behind the version, the three names, two numbers and three volumes: 4 + 720
    // + 8 + 12. Height and Wide follow, which puts FullScreen at 756.
    EXPECT_EQ(U32At(bytes, 756), 1u);

    CUserProfile q;
    // Set before the read, because it can only survive if ReadUser leaves fields outside the file
    // alone.
    q.ExtrasReplay = 1;
    qelcore::ByteReader r(bytes);
    ASSERT_TRUE(CUserProfiles::ReadUser(q, r));
    EXPECT_EQ(Bytes(q), bytes);

    EXPECT_EQ(q.Name, p.Name);
    EXPECT_EQ(q.LogicInfo.End, 3);
    EXPECT_EQ(q.LogicInfo.GetSimpleState(L"find", L"key"), 1);
    std::wstring text;
    EXPECT_TRUE(q.LogicInfo.GetKusokText(L"hog", L"vase", 1, text));
    EXPECT_EQ(text, L"shard");
    const SAction* a = nullptr;
    ASSERT_TRUE(q.LogicInfo.Actions.FindRegionAction(L"Back_1", L"Back_1_reg_1", L"a_open_door", a));
    EXPECT_EQ(a->Ref, 4);
    // Starts at -1 so that a getter that reports success without storing a value is noticed.
    int pick = -1;
    // The value was set with door as the first name and null as the second. Here the null comes
    // first, and the same entry must be found.
    EXPECT_TRUE(q.GetObjectPickState(L"Back_1", nullptr, L"door", pick));
    EXPECT_EQ(pick, 3);
    qelmath::Vec3<float> pos;
    EXPECT_TRUE(q.GetRegionObjectPosition(L"Back_1", L"Back_1_reg_1", L"lid", nullptr, pos));
    EXPECT_EQ(pos, (qelmath::Vec3<float>{1.0f, -2.0f, 3.5f}));
    ASSERT_EQ(q.Predmets.size(), 2u);
    EXPECT_EQ(q.Predmets[1].Name, L"rope");
    EXPECT_EQ(q.Counters.at(L"c1"), -5);
    EXPECT_EQ(q.Scrolls, (std::vector<std::int32_t>{3, 11}));
    EXPECT_EQ(q.SeenRoliki, p.SeenRoliki);
    EXPECT_EQ(q.MusicRestartTime, 4.0f);
    EXPECT_EQ(q.ExtrasReplay, 1) << "not in the file, so a read leaves it";
}

TEST(ProfileFile, CopiesAndAssignmentsCarryEveryStoredField)
{
    const CUserProfile p = Populated();
    CUserProfile assigned;
    // The assignment of the task state alone leaves the receiver's End as it was, so the profile
    // has to carry End over itself. Should it fail to, the 99 stays and the bytes differ.
    assigned.LogicInfo.End = 99;
    assigned = p;
    EXPECT_EQ(Bytes(CUserProfile(p)), Bytes(p));
    EXPECT_EQ(Bytes(assigned), Bytes(p));
}

// The field has 520 bytes, or 260 units, and one of them is kept for the terminator. The cut does
// not change the file size.
TEST(ProfileFile, NameLongerThanItsFieldIsCutTo259Characters)
{
    const CUserProfile p = Named(std::wstring(300, L'n'));
    const auto bytes = Bytes(p);
    EXPECT_EQ(bytes.size(), 1364u);
    CUserProfile q;
    qelcore::ByteReader r(bytes);
    ASSERT_TRUE(CUserProfiles::ReadUser(q, r));
    EXPECT_EQ(q.Name, std::wstring(259, L'n'));
}

// A caller can take an empty result as the sign that there is nothing to store.
TEST(ProfileFile, EmptyNameWritesNothing)
{
    EXPECT_TRUE(Bytes(CUserProfile()).empty());
}

// Characters that cannot stand in a file name become underscores, one for one, so different names
// can end up with the same stem. A dot is replaced at the start and kept elsewhere.
TEST(ProfileFileName, UnsafeCharactersAndLengthAreMapped)
{
    using playerdata::ProfileFileStem;
    const struct
    {
        std::wstring name;
        std::string stem;
    } cases[] = {
        {L"Bob", "Bob"},
        {L"a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {L"tab\there\x7F", "tab_here_"},
        {L".hidden", "_hidden"},
        {L"..", "_."},
        {L"ok.name", "ok.name"},
        {L"Jürgen", "J\xC3\xBCrgen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFileStem(c.name), c.stem) << c.stem;

    // Two-byte characters are never split by the cap.
    const std::string stem = ProfileFileStem(std::wstring(150, L'ü'));
    // 150 characters of two bytes are 300 bytes, and the stem fills the cap exactly, so the cap is
    // an even number. With the single-byte x in front, the last character would straddle the cap
    // and is left out whole, one byte short of it.
    EXPECT_EQ(stem.size(), playerdata::kProfileStemMaxBytes);
    EXPECT_EQ(ProfileFileStem(std::wstring(1, L'x') + std::wstring(150, L'ü')).size(),
              playerdata::kProfileStemMaxBytes - 1);
}

// A fresh temporary folder for each test; the Users folder in it is made by the test or by Init.
class ProfileFolder : public ::testing::Test
{
protected:
    merrow::test::TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    fs::path users = dir / "Users";

    // The switch outlives the test object. A failed ASSERT leaves a test early, past its own
    // reset, and later tests would then see their saves fail.
    void TearDown() override { qelcore::platform::SetAtomicWriteCrashBeforeRename(false); }

    // Sorted, because directory iteration has no fixed order. The iterator throws if the Users
    // folder does not exist yet.
    std::vector<std::string> FilesOnDisk() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(users))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ProfileFolder, MissingFolderIsCreatedAndTheListStaysEmpty)
{
    CUserProfiles list(dir.Str());
    EXPECT_EQ(list.Init(), 1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(fs::is_directory(users));
}

// One damaged file must not keep the others from loading. The damaged ones are listed apart and
// are told one at a time.
TEST_F(ProfileFolder, BadFilesAreReportedAndKeptWhileTheOthersLoad)
{
    fs::create_directories(users);
    const auto good = Bytes(Populated());
    std::vector<std::uint8_t> version1 = good;
    // The low byte of the version number, which turns 2 into 1 and leaves the rest of the file
    // intact.
    version1[0] = 1;
    std::vector<std::uint8_t> pastEnd = Bytes(Named(L"Count"));
    // The fixed head is 820 bytes and the empty task state 236, which gives 1056.
    pastEnd[1056] = 0xFF; // the count of scene states after the task-state block: 255 scenes
    const struct
    {
        const char* file;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"b_version1.dat", version1},
        {"c_empty.dat", {}},
        {"d_cut.dat", std::vector<std::uint8_t>(good.begin(), good.end() - 70)},
        {"e_past_end.dat", pastEnd},
        {"f_head_only.dat", std::vector<std::uint8_t>(good.begin(), good.begin() + 700)},
    };
    WriteRaw(users / "a_good.dat", good);
    for (const auto& b : bad)
        WriteRaw(users / b.file, b.bytes);
    WriteRaw(users / "z_good.DAT", Bytes(Named(L"Zed")));
    // Its content is a complete profile, so the extension alone keeps it out. In z_good.DAT the
    // extension is accepted in capitals.
    WriteRaw(users / "notes.txt", good);

    CUserProfiles list(dir.Str());
    list.Init();
    EXPECT_EQ(list.GetNames(), (std::vector<std::wstring>{Populated().Name, L"Zed"}));
    // The files come up in the order of their names, so new rows in the table have to keep that
    // order.
    for (const auto& b : bad)
    {
        ASSERT_TRUE(list.HasBadFiles());
        EXPECT_EQ(list.GetFirstBadFile(), qelcore::Utf8ToWide(b.file));
        // Takes the file off the list and renames it with .bad at the end; the bytes stay as they
        // were.
        list.DeleteFirstBadFile();
        // Told once, then kept on disk out of the way.
        EXPECT_FALSE(fs::exists(users / b.file));
        EXPECT_EQ(ReadRaw(users / (std::string(b.file) + ".bad")), b.bytes);
    }
    EXPECT_FALSE(list.HasBadFiles());
}

// The profile is found without regard to letter case and keeps the file it was loaded from. The
// name inside changes to bob, while the file stays Bob.dat and no second one appears.
TEST_F(ProfileFolder, SaveUserReplacesTheProfileOfAnyLetterCaseThroughItsOwnFile)
{
    {
        // This list goes out of scope before the next one is made, so the second list gets the
        // profile from the disk.
        CUserProfiles list(dir.Str());
        list.Init();
        CUserProfile bob = Named(L"Bob");
        bob.Difficulty = 1;
        list.SaveUser(bob);
    }
    ASSERT_TRUE(fs::exists(users / "Bob.dat"));

    CUserProfiles list(dir.Str());
    list.Init();
    CUserProfile lower = Named(L"bob");
    lower.Difficulty = 2;
    list.SaveUser(lower);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Bob.dat"}));
    CUserProfile found;
    EXPECT_EQ(list.FindUser(L"BOB", found), 0);
    EXPECT_EQ(found.Name, L"bob");
    EXPECT_EQ(found.Difficulty, 2);
    EXPECT_EQ(ReadRaw(users / "Bob.dat"), Bytes(lower));
}

// A profile with a replay mini-game set is a passing state, so SaveUser changes neither the list
// nor the file for it.
TEST_F(ProfileFolder, NothingIsWrittenDuringAReplayOrForAnEmptyName)
{
    CUserProfiles list(dir.Str());
    list.Init();
    list.SaveUser(Named(L"Ann"));
    const auto before = ReadRaw(users / "Ann.dat");

    CUserProfile replay = Named(L"Ann");
    replay.ReplayMiniGame = L"B10_MG";
    replay.NameStep = L"Step_007";
    list.SaveUser(replay);
    list.SaveUser(CUserProfile());
    EXPECT_FALSE(list.SaveUserFile(CUserProfile()));

    CUserProfile found;
    list.FindUser(L"Ann", found);
    // The step name of the replay must not have reached the profile in memory either, or the next
    // ordinary save would write it.
    EXPECT_TRUE(found.NameStep.empty());
    EXPECT_EQ(ReadRaw(users / "Ann.dat"), before);
    EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Ann.dat"}));
}

// A save writes a temporary file and then renames it over the old one. Stopping between the two
// must leave the earlier profile whole.
TEST_F(ProfileFolder, CrashBeforeTheRenameLeavesTheOldProfileReadable)
{
    CUserProfiles list(dir.Str());
    list.Init();
    CUserProfile ann = Named(L"Ann");
    ann.NameStep = L"Step_002";
    list.SaveUser(ann);

    qelcore::platform::SetAtomicWriteCrashBeforeRename(true);
    ann.NameStep = L"Step_003";
    EXPECT_FALSE(list.SaveUserFile(ann));
    qelcore::platform::SetAtomicWriteCrashBeforeRename(false);

    CUserProfile back;
    const auto bytes = ReadRaw(users / "Ann.dat");
    qelcore::ByteReader r(bytes);
    ASSERT_TRUE(CUserProfiles::ReadUser(back, r));
    // Step_002 is from the save before the simulated crash; Step_003 got no further than the
    // temporary file.
    EXPECT_EQ(back.NameStep, L"Step_002");
    // The leftover temporary file is not taken for a profile.
    CUserProfiles again(dir.Str());
    again.Init();
    EXPECT_EQ(again.GetCount(), 1);
    EXPECT_FALSE(again.HasBadFiles());
}

// Needs a file system that tells letter case apart; elsewhere the second write would replace the
// first file. Sorting ignores letter case first and lets capitals decide a tie: plain byte order
// would put Bob before alice.
TEST_F(ProfileFolder, FilesDifferingInLetterCaseAreBothListedInAStableOrder)
{
    fs::create_directories(users);
    WriteRaw(users / "bob.dat", Bytes(Named(L"bob")));
    WriteRaw(users / "Bob.dat", Bytes(Named(L"Bob")));
    WriteRaw(users / "alice.dat", Bytes(Named(L"Alice")));

    CUserProfiles list(dir.Str());
    list.Init();
    EXPECT_EQ(list.GetNames(), (std::vector<std::wstring>{L"Alice", L"Bob", L"bob"}));

    // FindUser and SaveUser address the first; deleting removes exactly its file.
    CUserProfile found;
    // Both Bob and bob fit the search, and the one listed first, at index 1, is returned.
    EXPECT_EQ(list.FindUser(L"BOB", found), 1);
    EXPECT_EQ(found.Name, L"Bob");
    list.DeleteUser(L"bOb");
    EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"alice.dat", "bob.dat"}));
    EXPECT_EQ(list.GetNames(), (std::vector<std::wstring>{L"Alice", L"bob"}));
}

// Two names are one for IsUserExist if they lead to the same file: outer spaces are dropped,
// letter case is ignored and unsafe characters become underscores. A:B, a?b and A_B all meet a_b.
TEST_F(ProfileFolder, NamesSharingAFileAreOneName)
{
    CUserProfiles list(dir.Str());
    list.Init();
    list.SaveUser(Named(L"a:b"));
    EXPECT_TRUE(fs::exists(users / "a_b.dat"));

    EXPECT_EQ(list.IsUserExist(L"  A:B "), 1);
    EXPECT_EQ(list.IsUserExist(L"a?b"), 1);
    EXPECT_EQ(list.IsUserExist(L"A_B"), 1);
    EXPECT_EQ(list.IsUserExist(L"ab"), 0);
    CUserProfile found;
    EXPECT_EQ(list.FindUser(L" a:b", found), -1) << "FindUser does not trim";

    // A name whose file is taken anyway (added without the check) gets a file of its own.
    list.SaveUser(Named(L"a|b"));
    // FindUser compares the names themselves, so a|b is a new profile. Its stem a_b is in use, and
    // the number keeps it from overwriting the file of a:b.
    EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"a_b.dat", "a_b_2.dat"}));
}

// AddUser changes the list in memory; the disk follows with SaveUser or SaveAll.
TEST_F(ProfileFolder, ListAccessAndDeletion)
{
    CUserProfiles list(dir.Str());
    list.Init();
    list.SaveUser(Named(L"Ann"));
    list.AddUser(Named(L"Unsaved"));
    CUserProfile out = Named(L"keep");
    EXPECT_EQ(list.GetUser(-1, out), 0);
    // The two profiles have the indexes 0 and 1, so 2 is the first one past the end. A refused
    // index returns 0 and leaves the output alone.
    EXPECT_EQ(list.GetUser(2, out), 0);
    EXPECT_EQ(out.Name, L"keep");
    EXPECT_EQ(list.GetUser(1, out), 1);
    EXPECT_EQ(out.Name, L"Unsaved");

    list.DeleteUser(L"nobody");
    list.DeleteUser(L"ANN");
    EXPECT_EQ(list.GetNames(), (std::vector<std::wstring>{L"Unsaved"}));
    // Ann's file went with its entry, and Unsaved has not been written so far.
    EXPECT_TRUE(FilesOnDisk().empty());

    // The destructor writes what is still listed.
    list.SaveAll();
    EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Unsaved.dat"}));
}

TEST_F(ProfileFolder, CutNamesAndFailedWritesAreLogged)
{
    // Logging has to run before the profile is written, since the cut is reported while the bytes
    // are produced.
    ASSERT_GE(qelcore::InitDebugSystem(qelcore::Utf8ToWide(dir.Str()).c_str(), L"log.html"), 0);
    CUserProfile p = Named(L"Ann");
    // The item name field has 80 bytes, or 40 units with the terminator, so 39 of the 45
    // characters fit.
    p.AddPredmet(std::wstring(45, L'i'), 1);
    // The bytes are dropped; the call is made for the message about the cut name.
    Bytes(p);
    CUserProfiles list(dir.Str());
    list.Init();
    qelcore::platform::SetAtomicWriteCrashBeforeRename(true);
    // SaveUser returns nothing that is checked here, so the log is where the failed write shows.
    list.SaveUser(p);
    qelcore::platform::SetAtomicWriteCrashBeforeRename(false);
    // Closes the log before it is read back, so that the messages are in the file.
    qelcore::ShutdownDebugSystem();

    const auto log = ReadRaw(dir / "log.html");
    const std::string text(log.begin(), log.end());
    // The message quotes the full name and not the cut one. The quotation marks are escaped
    // because the log is HTML, so the search text has to use &quot; as well.
    EXPECT_NE(text.find("item name cut to 39 characters: &quot;" + std::string(45, 'i')), std::string::npos);
    EXPECT_NE(text.find("Profile &quot;Ann&quot; could not be saved"), std::string::npos);
}
