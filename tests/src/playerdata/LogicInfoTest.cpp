// The task-state record: scene counters, task lists, pieces, copy and merge, and its profile block.
#include "src/playerdata/LogicInfo.h"

#include "src/playerdata/SadanieState.h"

#include <gtest/gtest.h>

namespace
{
// Goes through the same Write that profiles use, so sizes and offsets measured with it hold for
// the block inside a profile file.
std::vector<std::uint8_t> Bytes(const SLogicInfo& l)
{
    qelcore::ByteWriter w;
    l.Write(w);
    return w.Bytes();
}

// The piece text stays empty; tests that need one set it afterwards.
SSadanieKusok Piece(int num, int active)
{
    SSadanieKusok k;
    k.Num = num;
    k.Active = active;
    return k;
}

// Carries one default line, so a test can see whether a merge or a read kept the script lines or
// just the counter.
SAction Action(const std::wstring& name, int ref)
{
    SAction a;
    a.Name = name;
    a.Ref = ref;
    a.Lines.emplace_back();
    return a;
}
} // namespace

// An unlisted scene counts as ended and as begun, and counting it down must not list it.
TEST(LogicInfo, SceneCounters)
{
    SLogicInfo l;
    EXPECT_TRUE(l.IsBackEnd(L"Back_1"));
    EXPECT_TRUE(l.IsBackBeg(L"Back_1"));
    l.DecBackEnd(L"Back_1");
    EXPECT_TRUE(l.Backs.empty());

    // b refers to the stored entry, so the checks below read the counters directly while the calls
    // go through the record.
    SBackLogic& b = l.Backs[L"Back_1"];
    b.End = 1;
    b.Beg = 1;
    b.RegionEnd[L"reg"] = 2;
    b.RegionBeg[L"reg"] = 1;
    EXPECT_FALSE(l.IsBackEnd(L"Back_1"));
    EXPECT_TRUE(l.IsBackEnd(L"back_1")) << "unlisted under another letter case";
    // Two steps take End from 1 to 0 and on to -1. The scene counter has no floor, and the scene
    // counts as ended at -1 too.
    l.DecBackEnd(L"Back_1");
    l.DecBackEnd(L"Back_1");
    EXPECT_EQ(b.End, -1);
    EXPECT_TRUE(l.IsBackEnd(L"Back_1"));
    l.DecBackBeg(L"Back_1");
    // Beg works the other way round from End: once it has run down to 0, IsBackBeg is false.
    EXPECT_FALSE(l.IsBackBeg(L"Back_1"));

    EXPECT_FALSE(l.IsRegionEnd(L"Back_1", L"reg"));
    // Setting a region counter does have a floor: -5 is stored as 0.
    l.SetRegionEnd(L"Back_1", L"reg", -5);
    EXPECT_EQ(b.RegionEnd[L"reg"], 0);
    EXPECT_TRUE(l.IsRegionEnd(L"Back_1", L"reg"));
    l.SetRegionEnd(L"Back_1", L"other", 3);
    // count() looks without creating; operator[] would add the region and hide a wrong insertion
    // by SetRegionEnd.
    EXPECT_EQ(b.RegionEnd.count(L"other"), 0u);
    EXPECT_TRUE(l.IsRegionEnd(L"Back_1", L"other"));
    l.SetRegionEnd(L"Back_1", L"reg", 2);
    l.DecRegionEnd(L"Back_1", L"reg");
    EXPECT_EQ(b.RegionEnd[L"reg"], 1);
    l.DecRegionBeg(L"Back_1", L"reg");
    EXPECT_EQ(b.RegionBeg[L"reg"], 0);
}

// A missing task reads as state 0. Setting a state creates the task, while setting a text on a
// missing one does nothing.
TEST(LogicInfo, SimpleTasks)
{
    SLogicInfo l;
    EXPECT_EQ(l.GetSimpleState(L"find", L"key"), 0);
    // The result tells whether the task existed before. The first call adds it and returns false,
    // the second finds it and returns true.
    EXPECT_FALSE(l.SetSimpleState(L"find", L"key", SADANIE_OPEN));
    EXPECT_TRUE(l.SetSimpleState(L"find", L"key", SADANIE_OPEN));
    ASSERT_EQ(l.Simples[L"find"].size(), 1u);
    EXPECT_TRUE(l.Simples[L"find"][0].Text.empty());

    l.SetSimpleText(L"find", L"key", L"tip_key");
    l.SetSimple(L"find", {L"coin", SADANIE_DONE, L"tip_coin"});
    l.SetSimple(L"find", {L"bell", SADANIE_OPEN, L""});
    l.SetSimpleText(L"find", L"missing", L"x");
    std::wstring text;
    // The list now holds key, coin and bell in that order. Going back from the end, bell has no
    // text and coin is done, so the tip of key is the answer.
    EXPECT_TRUE(l.GetLastSimpleText(L"find", text)) << "skips the done and the textless task";
    EXPECT_EQ(text, L"tip_key");
    EXPECT_FALSE(l.GetLastSimpleText(L"push", text));

    l.SetSimple(L"find", {L"coin", SADANIE_OPEN, L"tip_coin2"});
    // Setting coin again replaces the entry in its place. The 3 also proves that the text for
    // missing added no task.
    EXPECT_EQ(l.Simples[L"find"].size(), 3u);
    const SSadanieSimple* found = nullptr;
    ASSERT_TRUE(l.FindSimple(L"find", L"coin", found));
    EXPECT_EQ(found->Text, L"tip_coin2");
    EXPECT_TRUE(l.RemoveSimple(L"find", L"coin"));
    EXPECT_FALSE(l.RemoveSimple(L"find", L"coin"));
    EXPECT_FALSE(l.RemoveSimple(L"push", L"coin"));
}

// A complex task is a list of pieces with an active flag. Collecting a piece clears the flag and
// keeps the entry, so its number and text can still be asked for.
TEST(LogicInfo, ComplexTasksAndPieces)
{
    SLogicInfo l;
    // Unlike the simple tasks, setting a state does not create the task. The empty list under hog
    // stays behind, and it is part of what Write stores.
    EXPECT_FALSE(l.SetComplexState(L"hog", L"vase", 1));
    EXPECT_EQ(l.Complexes.count(L"hog"), 1u) << "the list is created, the task is not";
    EXPECT_TRUE(l.Complexes[L"hog"].empty());

    l.SetComplex(L"hog", {L"empty", SADANIE_DONE, 0, {}, L""});
    // With no pieces there is nothing left to find, so the task counts as collected whatever its
    // state. A missing task does not.
    EXPECT_TRUE(l.IsComplexCollected(L"hog", L"empty"));
    EXPECT_FALSE(l.IsLastKusok(L"hog", L"empty", 1));
    EXPECT_FALSE(l.IsComplexCollected(L"hog", L"missing"));

    l.SetComplex(L"hog", {L"vase", SADANIE_OPEN, 1, {Piece(1, 1), Piece(2, 1), Piece(3, 1)}, L""});
    EXPECT_EQ(l.GetRestKusCount(L"hog", L"vase"), 3);
    EXPECT_TRUE(l.RemoveKusok(L"hog", L"vase", 2));
    EXPECT_FALSE(l.RemoveKusok(L"hog", L"vase", 4));
    // Pieces 1 and 3 are still active beside piece 2, so it is not the last but one. After piece 1
    // is collected too, a single other piece remains and the answer turns true.
    EXPECT_FALSE(l.IsLastKusok(L"hog", L"vase", 2));
    l.RemoveKusok(L"hog", L"vase", 1);
    EXPECT_TRUE(l.IsLastKusok(L"hog", L"vase", 2)) << "piece 2 is collected, one other is active";
    // An unknown piece number gives false even while a single piece is active.
    EXPECT_FALSE(l.IsLastKusok(L"hog", L"vase", 9));
    EXPECT_FALSE(l.IsComplexCollected(L"hog", L"vase"));
    l.RemoveKusok(L"hog", L"vase", 3);
    EXPECT_TRUE(l.IsComplexCollected(L"hog", L"vase"));

    l.SetKusokText(L"hog", L"vase", 1, std::wstring(60, L't'));
    std::wstring text;
    ASSERT_TRUE(l.GetKusokText(L"hog", L"vase", 1, text));
    // A piece text has 50 units and the last is kept for the terminator, so 60 characters are cut
    // to 49.
    EXPECT_EQ(text, std::wstring(49, L't'));
    EXPECT_FALSE(l.GetKusokText(L"hog", L"vase", 7, text));

    EXPECT_TRUE(l.SetComplexState(L"hog", L"vase", SADANIE_DONE));
    EXPECT_EQ(l.GetComplexState(L"hog", L"vase"), SADANIE_DONE);
    l.SetComplexText(L"hog", L"vase", L"tip");
    const SSadanieComplex* vase = nullptr;
    ASSERT_TRUE(l.FindComplex(L"hog", L"vase", vase));
    EXPECT_EQ(vase->Text, L"tip");
    EXPECT_TRUE(l.RemoveComplex(L"hog", L"vase"));
    EXPECT_EQ(l.GetComplexState(L"hog", L"vase"), 0);
}

// The receiver keeps its own End on assignment and takes the rest. Code that needs End copied as
// well has to set it separately.
TEST(LogicInfo, AssignmentKeepsTheReceiversEndAndClearKeepsTheEpisodeName)
{
    SLogicInfo def;
    def.EpisodName = L"Ep_Main";
    def.End = 5;
    def.SpareFloat = 1.5f;
    def.Backs[L"Back_1"].End = 2;
    def.Actions.Actions.Insert(L"a", Action(L"a", 3));

    SLogicInfo live;
    live.End = 1;
    live = def;
    EXPECT_EQ(live.End, 1);
    EXPECT_EQ(live.EpisodName, L"Ep_Main");
    EXPECT_EQ(live.SpareFloat, 1.5f);
    EXPECT_EQ(live.Backs.at(L"Back_1").End, 2);

    live.Actions.Clear();
    EXPECT_EQ(def.Actions.Actions.Size(), 1u) << "the copy shares nothing";

    def.SpareInt = 4;
    // Clear empties the progress and sets End to 0, but leaves the episode name and the spare
    // values standing.
    def.Clear();
    EXPECT_EQ(def.EpisodName, L"Ep_Main");
    EXPECT_EQ(def.SpareInt, 4);
    EXPECT_EQ(def.End, 0);
    EXPECT_TRUE(def.Backs.empty());
}

// The merge takes the saved texts, numbers, scene counters and tasks as they are. For the actions
// it takes just the run counters, because the lines come from the definition.
TEST(LogicInfo, MergeStateTakesProgressAndKeepsDefinitions)
{
    SLogicInfo def;
    def.Backs[L"Back_1"].End = 9;
    SAction open = Action(L"a_open", 1);
    // Three lines here against none in the saved action show whether the merge replaced the action
    // or only its counter.
    open.Lines.resize(3);
    def.Actions.Actions.Insert(L"a_open", open);
    def.Actions.Backs[L"Back_1"].Actions.Insert(L"a_back", Action(L"a_back", 1));

    SLogicInfo saved;
    saved.EpisodName = L"Ep_Main";
    saved.LastBack = L"Back_2";
    saved.HogFlag = 1;
    saved.End = 2;
    saved.SpareInt = 3;
    saved.SpareFloat = 4.0f;
    saved.SetSimpleState(L"find", L"key", SADANIE_DONE);
    // Without lines, this looks like an action read from a profile, where just the name and the
    // run counter are stored.
    SAction savedOpen;
    savedOpen.Name = L"a_open";
    savedOpen.Ref = 7;
    saved.Actions.Actions.Insert(L"a_open", savedOpen);
    SAction savedBack = savedOpen;
    savedBack.Ref = 8;
    saved.Actions.Backs[L"Back_1"].Actions.Insert(L"a_back", savedBack);
    saved.Actions.Actions.Insert(L"a_gone", savedOpen);

    def.MergeState(saved);
    EXPECT_EQ(def.LastBack, L"Back_2");
    EXPECT_EQ(def.End, 2);
    EXPECT_EQ(def.HogFlag, 1);
    EXPECT_EQ(def.SpareInt, 3);
    EXPECT_TRUE(def.Backs.empty()) << "the saved scene map replaces the definition's";
    EXPECT_EQ(def.GetSimpleState(L"find", L"key"), SADANIE_DONE);
    const SAction* a = nullptr;
    ASSERT_TRUE(def.Actions.FindAction(L"a_open", a));
    EXPECT_EQ(a->Ref, 7);
    EXPECT_EQ(a->Lines.size(), 3u);
    ASSERT_TRUE(def.Actions.FindBackAction(L"Back_1", L"a_back", a));
    EXPECT_EQ(a->Ref, 8);
    EXPECT_FALSE(def.Actions.FindAction(L"a_gone", a));
}

TEST(LogicInfoBlock, EmptyRecordIs236Bytes)
{
    SLogicInfo l;
    l.End = -1;
    const auto bytes = Bytes(l);
    // Two texts of 100 bytes and three 4-byte values put End at 212. With End that makes 216, and
    // five empty counts of 4 bytes follow: scenes, simple tasks, complex tasks, own actions and
    // scene action tables.
    ASSERT_EQ(bytes.size(), 236u);
    EXPECT_EQ(bytes[212], 0xFF) << "End follows the texts, hog flag and spare values";
}

// Comparing the bytes before and after shows that the stored part is complete; the single checks
// name what is left out: the source file, Ret and the lines.
TEST(LogicInfoBlock, FullRecordRoundTripsWithNamesAndRunCountersOnly)
{
    SLogicInfo l;
    l.EpisodName = std::wstring(60, L'e');
    l.LastBack = L"Back_1";
    l.HogFlag = 1;
    l.SpareInt = -2;
    l.SpareFloat = 0.5f;
    l.End = 3;
    l.Backs[L"Back_1"].End = 1;
    l.Backs[L"Back_1"].Beg = 1;
    l.Backs[L"Back_1"].RegionEnd[L"reg"] = 2;
    l.Backs[L"Back_1"].RegionBeg[L"reg"] = 1;
    l.Backs[L"Back_1"].SourceFile = L"Data\\Ep.xml";
    l.SetSimple(L"find", {L"key", 1, L"tip"});
    // SetSimple replaces an entry of the same name, so this leaves one key. The push_back goes
    // around that check, and the read must keep both entries.
    l.SetSimple(L"find", {L"key", 3, L"dup"});
    l.Simples[L"find"].push_back({L"key", 3, L"dup"}); // duplicates as read from a file
    SSadanieComplex vase{L"vase", 1, 1, {Piece(1, 1), Piece(2, 0), Piece(3, 1)}, L"tip"};
    vase.Kusoks[0].Text[49] = u'z'; // bytes after the terminator are kept as they stand
    l.SetComplex(L"hog", vase);
    SAction a = Action(L"a_x", 5);
    a.Ret = 0;
    l.Actions.Actions.Insert(a.Name, a);
    l.Actions.Backs[L"Back_1"].Actions.Insert(a.Name, a);
    l.Actions.Backs[L"Back_1"].Regions[L"reg"].Insert(a.Name, a);

    const auto bytes = Bytes(l);
    SLogicInfo back;
    // Present before the read and absent from the data, so it has to be gone afterwards: Read
    // replaces the contents and does not add to them.
    back.Backs[L"stale"].End = 1;
    qelcore::ByteReader r(bytes);
    ASSERT_TRUE(back.Read(r));
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_EQ(back.EpisodName, std::wstring(49, L'e'));
    EXPECT_EQ(back.Backs.count(L"stale"), 0u);
    EXPECT_TRUE(back.Backs.at(L"Back_1").SourceFile.empty());
    EXPECT_EQ(back.Simples.at(L"find").size(), 2u);
    EXPECT_EQ(back.Complexes.at(L"hog")[0].Kusoks[0].Text[49], u'z');
    const SAction* got = nullptr;
    ASSERT_TRUE(back.Actions.FindRegionAction(L"Back_1", L"reg", L"a_x", got));
    EXPECT_EQ(got->Ref, 5);
    // The action was written with Ret 0. Since the block does not hold that field, the default of
    // 1 comes back.
    EXPECT_EQ(got->Ret, 1);
    EXPECT_TRUE(got->Lines.empty());
    EXPECT_TRUE(got->Ifs.empty());
}

TEST(LogicInfoBlock, ComplexTaskTakesItsFixedSize)
{
    SLogicInfo empty, one;
    // A piece takes 112 bytes: three numbers and 50 text units. The task is 100 + 12 + 336 + 100 =
    // 548 bytes, and the prefix with its list count adds 104, so the difference is 652.
    one.SetComplex(L"hog", {L"vase", 1, 1, {Piece(1, 1), Piece(2, 1), Piece(3, 1)}, L""});
    // the prefix, its list count, then the task
    EXPECT_EQ(Bytes(one).size() - Bytes(empty).size(), 100u + 4u + (100 + 4 + 4 + 4 + 3 * 112 + 100));
}

TEST(LogicInfoBlock, ShortReadFailsAndKeepsWhatCameBefore)
{
    SLogicInfo l;
    l.Backs[L"Back_1"].End = 4;
    l.SetSimple(L"find", {L"a", 1, L""});
    l.SetSimple(L"find", {L"b", 1, L""});
    auto bytes = Bytes(l);
    // Cut inside the second simple task: header 216, scene count and scene 4+100+16, prefix count and
    // prefix 4+100, list count 4, first task 204.
    bytes.resize(216 + 120 + 104 + 4 + 204 + 50);
    SLogicInfo back;
    qelcore::ByteReader r(bytes);
    EXPECT_FALSE(back.Read(r));
    EXPECT_EQ(back.Backs.at(L"Back_1").End, 4);
    // The first task was read in full and is still missing: a list reaches the record once it is
    // complete. The scenes came earlier and stay.
    EXPECT_TRUE(back.Simples.empty()) << "the list being read is dropped";
}
