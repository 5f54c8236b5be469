// The kind groups against the task state: a visit's start, the Open and Delete lines, the look-ups
// and the counters of open targets.

#include "src/playerdata/BaseSaveInfo.h"
#include "tests/src/scenes/TaskObjectTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace merrow::test;

namespace
{
using Events = std::vector<std::string>;

// Tests work on the fixture's scene, back. They add entries, write task records into the current
// profile through Simple and Complex, then compare the live entries, the saved state and the event
// log.
struct KindGroupsTest : STaskFixture
{
    // The order of a visit's start.
    void StartGroups(int restore)
    {
        // Saved values are read back before the task state is applied, so the tasks have the last
        // word on which targets can be picked. The table test repeats the same four calls on its
        // own scenes, so a change of order has to be made in both places.
        back.ClearAlphaFades();
        back.InitKindGroups();
        back.RestoreSaveInfo();
        back.ApplyTaskState(restore);
    }
};
} // namespace

TEST_F(KindGroupsTest, SceneStartOverTaskStatesAndKinds)
{
    struct SCase
    {
        const wchar_t* kind;
        int state; // 0: no task
        Events events;
        int pickState, savedPickState;
    } cases[] = {
        {L"find", 0, {}, 0, 0},
        {L"find", 1, {"sparkle+ 0 1"}, 1, -1},
        {L"find", 3, {}, 0, 0},
        {L"hog", 1, {"sparkle+ 0 0"}, 1, -1},
        {L"push", 1, {"sparkle+ 0 1"}, 1, -1},
        {L"click", 1, {}, 1, -1},
        {L"click", 3, {}, 0, 0},
        {L"region", 1, {"sparkle+ 0 1"}, 1, -1},
    };
    for (const SCase& c : cases)
    {
        // Every row uses the same scene name and object name, so a saved pick state would leak
        // from one row to the next. The first row saves 0 for the find key, while the second
        // expects nothing saved.
        mCurrentProfile = CUserProfile{};
        CTaskBack scene2(core, log);
        scene2.Bind(&episode);
        scene2.SetName(L"Back_T");
        auto* object = new CRecordingObject(core, log, "o");
        const int index = scene2.AddSimple(c.kind, L"key", L"T_key", object);
        // 0.25 is neither of the usual end values, so the alpha check can tell an object set to
        // full alpha (state 1) from one left alone.
        object->SetAlpha(0.25f);
        if (c.state)
            Simple(c.kind, L"key", c.state);
        // Drops whatever building the scene has logged, so the comparison sees just the events of
        // the start.
        log.Clear();
        scene2.ClearAlphaFades();
        scene2.InitKindGroups();
        scene2.RestoreSaveInfo();
        scene2.ApplyTaskState(1);
        const std::string what = Narrow(c.kind) + " state " + std::to_string(c.state);
        const SBackObject& e = scene2.At(index);
        EXPECT_EQ(log.events, c.events) << what;
        // Shown only by the saved state and the Open lines.
        EXPECT_EQ(e.Visible, 0) << what;
        EXPECT_EQ(e.TriVisible, 0) << what;
        EXPECT_EQ(e.PickState, c.pickState) << what;
        // -1 survives when no pick state is saved. An open task therefore makes the live entry
        // pickable without writing a record, while a missing or finished task writes an explicit
        // 0.
        int p = -1;
        scene2.GetObjectPickState(index, p);
        EXPECT_EQ(p, c.savedPickState) << what;
        EXPECT_FLOAT_EQ(object->GetAlpha(), c.state == 1 ? 1.0f : 0.25f) << what;
    }
}

TEST_F(KindGroupsTest, SavedStateComesBackAtTheStartOfAVisit)
{
    const int key = back.AddSimple(L"find", L"key", L"T_key", new CRecordingObject(core, log, "key"));
    // The task has to be open here: with no task or with state 3 the start would set PickState to
    // 0.
    Simple(L"find", L"key", 1);
    back.SetObjectVisible(key, 1);
    back.SetObjectTriVisible(key, 1);
    back.SetObjectRender2D(key, 1);
    back.SetObjectTopRender(key, 1);
    StartGroups(1);
    const SBackObject& e = back.At(key);
    EXPECT_EQ(e.Visible, 1);
    EXPECT_EQ(e.TriVisible, 1);
    EXPECT_EQ(e.PickState, 1);
    EXPECT_EQ(e.Render2D, 1);
    // The top-render flag has no field of its own in these checks; it comes back as RenderMode 2.
    EXPECT_EQ(e.RenderMode, 2);
}

TEST_F(KindGroupsTest, ASavedRecordOfAnEntryWithoutADrawnObjectRestores)
{
    // Matched by model name and by hit-model name, each with a position and Render2D saved.
    const int byModel = back.Add(L"S_bare", L"");
    const int byHit = back.Add(L"", L"T_bare");
    for (int index : {byModel, byHit})
    {
        // The saved position has no drawn object to be applied to. The restore has to get past it
        // and still bring back the two flags of the same record.
        back.SetObjectPosition(index, {1.0f, 2.0f, 3.0f});
        back.SetObjectRender2D(index, 1);
        back.SetObjectAlwaysPick(index, 1);
    }
    back.RestoreSaveInfo();
    for (int index : {byModel, byHit})
    {
        EXPECT_EQ(back.At(index).Render2D, 1);
        EXPECT_EQ(back.At(index).AlwaysPick, 1);
    }
}

TEST_F(KindGroupsTest, AHogTaskWithFewerPiecesStillPutsEveryPieceOfTheFileInPlay)
{
    back.AddComplex(L"hog", L"keys", {1, 2, 3});
    back.AddComplex(L"push", L"box", {1, 2, 3});
    // Both tasks list piece 2 alone, out of three pieces in the scene. The identical input shows
    // where the kinds differ: hog keeps all three in play, push is cut down to the task's one.
    Complex(L"hog", L"keys", 1, {{2, 1}});
    Complex(L"push", L"box", 1, {{2, 1}});
    mHogLineCount = 0;
    StartGroups(1);
    EXPECT_EQ(back.Complex(L"hog").KusokInPlay.size(), 3u);
    ASSERT_EQ(back.Complex(L"push").KusokInPlay.size(), 1u);
    EXPECT_EQ(back.Complex(L"push").KusokInPlay[0].num, 2);
    EXPECT_EQ(mHogLineCount, 8);
    // Entries are numbered in the order they are added: the hog pieces take 0 to 2 and the push
    // pieces 3 to 5, so push piece 2 is entry 4. The hog pieces show up through the list lines and
    // get no glow or sparkle.
    EXPECT_EQ(log.events, (Events{"ep hog list keys", "panel hog list keys", "glow+ 4 -1", "sparkle+ 4 1"}));

    // Without restore only the hog pieces outside the task are highlighted.
    log.Clear();
    StartGroups(0);
    EXPECT_EQ(log.events, Events{});
    EXPECT_EQ(back.Complex(L"hog").KusokInPlay.size(), 3u);
}

TEST_F(KindGroupsTest, AClosedComplexTaskTakesItsPiecesOutOfReach)
{
    const std::vector<int> pieces = back.AddComplex(L"push", L"box", {1, 2});
    // No task record exists for the box, which counts as closed. The pieces leave play, and the 0
    // is also written to the saved state.
    StartGroups(1);
    EXPECT_TRUE(back.Complex(L"push").KusokInPlay.empty());
    for (int index : pieces)
    {
        EXPECT_EQ(back.At(index).TriVisible, 0);
        EXPECT_EQ(SavedPickState(index), 0);
    }
    // The look-up goes by the pieces in play, so an emptied group no longer claims its own
    // entries.
    EXPECT_FALSE(back.IsComplexPieceIndex(pieces[0]));
}

TEST_F(KindGroupsTest, OpenSimpleByKind)
{
    struct SCase
    {
        const wchar_t* kind;
        int visible, alwaysPick;
        Events events;
    } cases[] = {
        {L"find", 1, 1, {"sparkle+ 0 1"}},
        {L"hog", 1, 1, {"sparkle+ 0 0"}},
        {L"lupa", 1, 1, {}},
        {L"push", 0, 1, {"glow+ 0 -1", "sparkle+ 0 1"}},
        {L"region", 0, 1, {"sparkle+ 0 1"}},
        {L"morph", 1, 0, {}},
        {L"portal", 0, 1, {}},
    };
    for (const SCase& c : cases)
    {
        mCurrentProfile = CUserProfile{};
        CTaskBack scene2(core, log);
        scene2.Bind(&episode);
        scene2.SetName(L"Back_T");
        const int index = scene2.AddSimple(c.kind, L"key", L"T_key");
        // Both fields are zeroed first, so the 1s checked below can come only from the opening.
        scene2.At(index).PickState = 0;
        scene2.At(index).TriVisible = 0;
        log.Clear();
        scene2.OpenSadanieSimple(c.kind, L"key", nullptr, 1);
        const SBackObject& e = scene2.At(index);
        EXPECT_EQ(e.Visible, c.visible) << Narrow(c.kind);
        EXPECT_EQ(e.TriVisible, 1) << Narrow(c.kind);
        EXPECT_EQ(e.PickState, 1) << Narrow(c.kind);
        EXPECT_EQ(e.AlwaysPick, c.alwaysPick) << Narrow(c.kind);
        // Visible is saved for each kind here, even when it is 0. AlwaysPick is saved only when it
        // is set, so morph leaves a at -1.
        int v = -1, a = -1;
        scene2.GetObjectVisible(index, v);
        scene2.GetObjectAlwaysPick(index, a);
        EXPECT_EQ(v, c.visible) << Narrow(c.kind);
        EXPECT_EQ(a, c.alwaysPick ? 1 : -1) << Narrow(c.kind);
        EXPECT_EQ(log.events, c.events) << Narrow(c.kind);
    }
    // An unknown kind is not opened; a missing object changes nothing but the episode's flag.
    const int other = back.AddSimple(L"lever", L"door", L"T_door");
    back.At(other).PickState = 0;
    back.OpenSadanieSimple(L"lever", L"door", nullptr, 0);
    back.OpenSadanieSimple(L"find", L"nothing", L"camera", 0);
    EXPECT_EQ(back.At(other).PickState, 0);
    // The log is not cleared after the loop. This holds because the last row, portal, logs
    // nothing; a row with events placed last would make it fail.
    EXPECT_EQ(log.events, Events{});
    // A lower bound, because the loop's scenes are bound to the same episode and may have raised
    // the count too.
    EXPECT_GE(episode.changed, 2);
}

TEST_F(KindGroupsTest, TheCameraParamInAnyCaseRevealsInsteadOfFading)
{
    const int key = back.AddSimple(L"find", L"key", L"T_key", new CRecordingObject(core, log, "key"));
    back.AddComplex(L"find", L"vase", {1});
    // Opening a complex object takes its pieces from the task record, so the record has to exist
    // before the call.
    Complex(L"find", L"vase", 1, {{1, 1}});
    for (const wchar_t* param : {L"Camera", L"CAMERA", L"camera"})
    {
        log.Clear();
        back.OpenSadanieSimple(L"find", L"key", param, 0);
        back.OpenSadanieComplex(L"find", L"vase", param, 0);
        EXPECT_EQ(log.events, (Events{"sparkle+ 0 1", "reveal simple find key", "reveal complex find vase"}))
            << Narrow(param);
        EXPECT_TRUE(back.Fades().empty()) << Narrow(param);
    }
    back.OpenSadanieSimple(L"find", L"key", L"alpha+", 0);
    // Stops the test here if no fade was queued, since the next line reads the first element.
    ASSERT_EQ(back.Fades().size(), 1u);
    EXPECT_EQ(back.Fades()[0].Index, key);
}

TEST_F(KindGroupsTest, OpenComplexPutsTheTasksPiecesInPlayAndDeleteTakesThemOut)
{
    CTaskBack level(core, log);
    level.SetName(L"Level");
    // The level becomes the parent of back. The count of open targets is kept in the profile under
    // the parent's name, with the region's own name as the key inside RegionEnd.
    back.Bind(&episode, &level);
    back.SetName(L"Reg");
    SBackLogic counters;
    counters.RegionEnd[L"Reg"] = 5;
    mCurrentProfile.LogicInfo.Backs[L"Level"] = counters;

    const std::vector<int> pieces = back.AddComplex(L"push", L"box", {1, 2, 3});
    // Adding the object already puts its pieces in play, so they are cleared to prove that the
    // opening fills the list.
    back.Complex(L"push").KusokInPlay.clear();
    // Piece 3 is listed before piece 1 on purpose: the list in play follows the task's order, not
    // the scene's.
    Complex(L"push", L"box", 1, {{3, 1}, {1, 1}});
    back.OpenSadanieComplex(L"push", L"box", nullptr, 1);
    const std::vector<SKusokInfo>& inPlay = back.Complex(L"push").KusokInPlay;
    ASSERT_EQ(inPlay.size(), 2u);
    EXPECT_EQ(inPlay[0].num, 3);
    EXPECT_EQ(inPlay[1].num, 1);
    EXPECT_EQ(back.At(pieces[2]).Visible, 0);
    EXPECT_EQ(back.At(pieces[2]).TriVisible, 1);
    EXPECT_EQ(SavedAlwaysPick(pieces[2]), 1);
    EXPECT_EQ(back.At(pieces[1]).PickState, 1);
    // A complex push target counts once per piece still to do, not once per object.
    EXPECT_EQ(back.CountPushLeft(), 2);

    back.DeleteSadanieComplex(L"push", L"box");
    EXPECT_TRUE(back.Complex(L"push").KusokInPlay.empty());
    EXPECT_EQ(back.At(pieces[0]).PickState, 3);
    EXPECT_EQ(SavedPickState(pieces[2]), 3);
    // The counter drops by the number of pieces that were in play: 5 - 2 = 3. Piece 2 was never in
    // the task and takes nothing off.
    EXPECT_EQ(mCurrentProfile.LogicInfo.Backs[L"Level"].RegionEnd[L"Reg"], 3);

    // Simple: a click object is not counted down, a find object is.
    const int clickObject = back.AddSimple(L"click", L"lever", L"T_lever");
    const int findObject = back.AddSimple(L"find", L"coin", L"T_coin");
    back.DeleteSadanieSimple(L"click", L"lever");
    back.DeleteSadanieSimple(L"find", L"coin");
    // Two deletes but one step down, from 3 to 2, because the click object does not count. Both
    // entries still end with pick state 3.
    EXPECT_EQ(mCurrentProfile.LogicInfo.Backs[L"Level"].RegionEnd[L"Reg"], 2);
    EXPECT_EQ(back.At(clickObject).PickState, 3);
    EXPECT_EQ(SavedPickState(findObject), 3);
}

TEST_F(KindGroupsTest, LookUpsByIndexAndByName)
{
    const int key = back.AddSimple(L"find", L"key", L"T_key");
    const std::vector<int> pieces = back.AddComplex(L"hog", L"keys", {1, 2});
    // Takes piece 1 out of play and leaves piece 2, so the two pieces answer the index look-up
    // differently.
    back.Complex(L"hog").KusokInPlay.erase(back.Complex(L"hog").KusokInPlay.begin());
    Complex(L"hog", L"keys", 1, {{1, 0}, {2, 1}});
    EXPECT_TRUE(back.IsSimpleIndex(key));
    EXPECT_FALSE(back.IsSimpleIndex(pieces[1]));
    EXPECT_TRUE(back.HasSimpleByName(L"find", L"key"));
    // Kind names are matched with regard to case, unlike the camera parameter of the Open lines.
    EXPECT_FALSE(back.HasSimpleByName(L"Find", L"key"));
    EXPECT_TRUE(back.HasComplexByName(L"hog", L"keys"));
    // Only pieces in play belong to their object.
    EXPECT_FALSE(back.IsComplexPieceIndex(pieces[0]));
    EXPECT_TRUE(back.IsComplexPieceIndex(pieces[1]));
    EXPECT_TRUE(back.IsComplexPieceOpen(L"hog", L"keys", pieces[1]));
    mCurrentProfile.LogicInfo.SetComplex(L"hog",
                                         []
                                         {
                                             SSadanieComplex t;
                                             t.Name = L"keys";
                                             t.State = 1;
                                             t.Kusoks.resize(2);
                                             t.Kusoks[0].Num = 1;
                                             t.Kusoks[0].Active = 1;
                                             t.Kusoks[1].Num = 2;
                                             t.Kusoks[1].Active = 1;
                                             return t;
                                         }());
    // Piece 2 was open while piece 1 was inactive. With both active, the earlier piece holds the
    // turn and piece 2 is no longer the open one.
    EXPECT_FALSE(back.IsComplexPieceOpen(L"hog", L"keys", pieces[1]));

    SSadanieComplex collected;
    collected.Name = L"keys";
    // Only the name is given; the pieces are filled in from the scene. Both come back, although
    // piece 1 is out of play.
    back.CollectComplexPieces(L"hog", collected);
    ASSERT_EQ(collected.Kusoks.size(), 2u);
    EXPECT_EQ(collected.Kusoks[1].Num, 2);
    EXPECT_EQ(collected.Kusoks[1].Active, 1);
}

TEST_F(KindGroupsTest, Counters)
{
    const int find = back.AddSimple(L"find", L"key", L"T_key");
    back.AddSimple(L"free", L"coin", L"T_coin");
    const int used = back.AddSimple(L"find", L"ring", L"T_ring");
    // Pick state 3 marks the ring as done, so it drops out of the count even though its task is
    // still open.
    back.At(used).PickState = 3;
    back.AddSimple(L"mouse", L"rat", L"T_rat");
    back.AddSimple(L"push", L"lock", L"T_lock");
    back.AddComplex(L"find", L"vase", {1, 2});
    back.AddComplex(L"hog", L"keys", {1, 2});
    for (const auto& [kind, name] : std::vector<std::pair<std::wstring, std::wstring>>{{L"find", L"key"},
                                                                                       {L"free", L"coin"},
                                                                                       {L"find", L"ring"},
                                                                                       {L"mouse", L"rat"},
                                                                                       {L"push", L"lock"}})
        Simple(kind, name, 1);
    // The vase's first piece is collected: it counts as done although piece 2 is still to find.
    Complex(L"find", L"vase", 1, {{1, 0}, {2, 1}});
    // The keys' first listed piece is not in the scene; the first one that is decides.
    Complex(L"hog", L"keys", 1, {{7, 0}, {2, 1}});
    // The three are the key, the coin and the hog keys: free and hog objects count together with
    // find. The ring and the vase are done, and the mouse and push objects have counters of their
    // own.
    EXPECT_EQ(back.CountFindLeft(), 3);
    EXPECT_EQ(back.CountPushLeft(), 1);
    EXPECT_EQ(back.CountMouseLeft(0), 1);
    // With argument 1 the mouse counter also asks a condition named after the hit model, and an
    // answer of 0 removes the rat.
    back.answers.Fixed[L"mc_T_rat"] = 0;
    EXPECT_EQ(back.CountMouseLeft(1), 0);

    // key (clickable), coin, vase pieces 1 and 2 (piecesOnly), keys piece 2 (active).
    EXPECT_EQ(back.FillHogList(1), 5);
    // Here the condition is named by kind and object name. Refusing it removes the key alone, so 5
    // becomes 4.
    back.answers.Fixed[L"mc_find_key"] = 0;
    EXPECT_EQ(back.FillHogList(1), 4);
    (void)find;
}

TEST_F(KindGroupsTest, FindObjectsByMaskScansToAThousandWhenTheEndIsNotAfterTheStart)
{
    const int m2 = back.Add(L"M2", L"");
    const int m3 = back.Add(L"", L"M3");
    const int m999 = back.Add(L"M999", L"");
    const int m1000 = back.Add(L"M1000", L"");
    back.Add(L"M1001", L"");
    back.Add(L"M03", L"");
    // The leftover 42 shows that the call replaces the content of the list and does not append to
    // it.
    std::vector<int> found{42};
    // Start and end are equal, so numbers 3 to 1000 are tried, both included. M2 lies before the
    // range and M1001 after it, and M03 does not match because numbers are written without leading
    // zeros. Results come in rising order of number.
    back.FindObjectsByMask(L"M", 3, 3, found);
    EXPECT_EQ(found, (std::vector<int>{m3, m999, m1000}));
    // The end is after the start here, so the range is used as given, its end included: M2 is
    // found and M3 is not. A negative start is accepted.
    back.FindObjectsByMask(L"M", -4, 2, found);
    EXPECT_EQ(found, (std::vector<int>{m2}));
}
