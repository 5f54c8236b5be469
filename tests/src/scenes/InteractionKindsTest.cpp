// The built-in handling of a click on a task object by its kind, its removal names and vetoes, the
// query forms and the hover cursor.

#include "tests/src/scenes/TaskObjectTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace merrow::test;

namespace
{
using Events = std::vector<std::string>;

// The live fields of an entry next to their saved values, so one comparison covers both what the
// player sees now and what the profile keeps.
struct SFields
{
    int Visible, TriVisible, PickState;
    // Saved values, -1 when not stored.
    int SavedVisible, SavedTriVisible, SavedPickState;

    bool operator==(const SFields&) const = default;
};

// Lets a failed comparison print the six values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const SFields& f)
{
    return os << "{" << f.Visible << "," << f.TriVisible << "," << f.PickState << " saved " << f.SavedVisible
              << "," << f.SavedTriVisible << "," << f.SavedPickState << "}";
}

struct InteractionKindsTest : STaskFixture
{
    InteractionKindsTest() { back.WithSound(); }

    SFields FieldsOf(int index)
    {
        const SBackObject& e = back.At(index);
        return {e.Visible,           e.TriVisible,           e.PickState,
                SavedVisible(index), SavedTriVisible(index), SavedPickState(index)};
    }
};

// The saved Visible is 1 because the test stores it before the click; the other two were never
// stored.
const SFields kUntouched{1, 1, 1, 1, -1, -1};
// The saved Visible goes from 1 to -1, so taking an object removes that record and leaves the pick
// state 3 as the lasting mark.
const SFields kTaken{0, 0, 3, -1, -1, 3};
// The target of a used item stays visible and only stops being TriVisible; here all three values
// are saved.
const SFields kPushUsed{1, 0, 3, 1, 0, 3};
} // namespace

// Each row is a click on an object of one kind, with the exact order of calls it causes. The
// removal action comes first in every row that takes something. A used spush runs two removal
// actions, its own and then that of the matching sfind, and reports the two deletions in the
// reverse order. The sfind row changes only live fields and saves nothing new: the item has gone
// to the panel but has not been used yet.
TEST_F(InteractionKindsTest, EachKindWithAnEmptyHandTheRightItemAndAWrongItem)
{
    const std::string sound = "sound I_Klik_po_iskomomu_obektu";
    struct SCase
    {
        const wchar_t* kind;
        const wchar_t* hand;
        Events events;
        SFields fields;
        int tips;
    } cases[] = {
        {L"find",
         L"",
         {"ep run del_find_key", "ep deleted find key", "ep count key", "sparkle- 0 0", sound},
         kTaken,
         0},
        {L"find", L"apple", {}, kUntouched, 0},
        {L"sfind",
         L"",
         {"ep run del_sfind_key", sound, "panel take key object", "sparkle- 0 0"},
         {0, 0, 1, 1, -1, -1},
         0},
        {L"free", L"", {"ep run del_free_key", "ep deleted free key", sound}, kTaken, 0},
        {L"free", L"key", {}, kUntouched, 0},
        {L"push",
         L"key",
         {"ep run del_push_key", "ep deleted push key", "panel release 2", "glow- 0", "sparkle- 0 0"},
         kPushUsed,
         0},
        {L"push", L"apple", {}, kUntouched, 1},
        {L"push", L"", {"item tips key"}, kUntouched, 0},
        {L"spush",
         L"key",
         {"ep run del_spush_key", "ep run del_sfind_key", "ep deleted sfind key", "ep deleted spush key",
          "panel release 2", "glow- 0", "sparkle- 0 0"},
         kPushUsed,
         0},
        {L"hpush", L"apple", {}, kUntouched, 1},
        {L"mouse", L"", {"ep run del_mouse_key", "ep deleted mouse key", "sparkle- 0 0"}, kTaken, 0},
        {L"mouse", L"apple", {}, kUntouched, 0},
        {L"hog", L"apple", {"ep run del_hog_key", "ep deleted hog key", "sparkle- 0 0"}, kTaken, 0},
        {L"click", L"", {"ep run del_click_key", "ep deleted click key"}, kTaken, 0},
        {L"morph", L"apple", {}, kUntouched, 0},
        {L"lupa", L"", {"ep run del_lupa_key", "ep deleted lupa key"}, kTaken, 0},
        {L"portal", L"", {}, kUntouched, 0},
    };
    for (const SCase& c : cases)
    {
        mCurrentProfile = CUserProfile{};
        CTaskBack scene2(core, log);
        scene2.Bind(&episode);
        scene2.SetName(L"Back_T");
        scene2.WithSound();
        const int index = scene2.AddSimple(c.kind, L"key", L"T_key", new CRecordingObject(core, log, "key"));
        // The live and the saved Visible both start at 1, so a later 0 or -1 is the click's doing.
        scene2.At(index).Visible = 1;
        scene2.SetObjectVisible(index, 1);
        panel.hand = c.hand;
        scene2.TipsRequest() = 0;
        // Drops whatever the set-up logged, so the row compares only the calls of the click.
        log.Clear();
        const std::string what = Narrow(c.kind) + " with '" + Narrow(c.hand) + "'";
        // The answer is 0 whether the object was taken or the click had no effect; only a veto
        // answers differently.
        EXPECT_EQ(scene2.ClickSimple(index, c.kind, L"key"), 0) << what;
        EXPECT_EQ(log.events, c.events) << what;
        const SBackObject& e = scene2.At(index);
        // The getters fill these only when a value is stored, so -1 remains for a missing record.
        int v = -1, t = -1, p = -1;
        scene2.GetObjectVisible(index, v);
        scene2.GetObjectTriVisible(index, t);
        scene2.GetObjectPickState(index, p);
        EXPECT_EQ((SFields{e.Visible, e.TriVisible, e.PickState, v, t, p}), c.fields) << what;
        // A wrong item on a push or hpush asks for tips through this flag. An empty hand on a push
        // shows the item's own tips at once and leaves the flag at 0.
        EXPECT_EQ(scene2.TipsRequest(), c.tips) << what;
    }
}

TEST_F(InteractionKindsTest, WithoutAPanelNothingHappens)
{
    mGamePanel = nullptr;
    // All six kinds take the object when there is a panel, as the table above shows. Without one
    // the click stops before the removal action, so the log stays empty.
    for (const wchar_t* kind : {L"find", L"sfind", L"free", L"mouse", L"hog", L"click"})
    {
        CTaskBack scene2(core, log);
        scene2.Bind(&episode);
        const int index = scene2.AddSimple(kind, L"key", L"T_key");
        log.Clear();
        EXPECT_EQ(scene2.ClickSimple(index, kind, L"key"), 0);
        EXPECT_EQ(log.events, Events{}) << Narrow(kind);
        EXPECT_EQ(scene2.At(index).PickState, 1);
    }
}

TEST_F(InteractionKindsTest, AVetoLeavesTheObjectInPlaceAndAnswersTwo)
{
    for (const wchar_t* veto : {L"del_find_key", L"del_spush_key", L"del_sfind_key"})
    {
        // The last two vetoes both use an spush, because its click runs del_spush_key and then
        // del_sfind_key. Either of them can refuse, the second one even after the first has
        // agreed.
        const std::wstring kind = std::wstring(veto) == L"del_find_key" ? L"find" : L"spush";
        CTaskBack scene2(core, log);
        scene2.Bind(&episode);
        scene2.SetName(L"Back_T");
        const int index = scene2.AddSimple(kind, L"key", L"T_key");
        scene2.SetObjectVisible(index, 1);
        // The hand must suit the kind, or the click would end before it reaches the action that
        // refuses.
        panel.hand = kind == L"spush" ? L"key" : L"";
        episode.answers = {};
        episode.answers.Fixed[veto] = 0;
        log.Clear();
        EXPECT_EQ(scene2.ClickSimple(index, kind.c_str(), L"key"), 2) << Narrow(veto);
        // The refusing action is the last event: no deletion is reported and the panel keeps the
        // item.
        EXPECT_EQ(log.events.back(), "ep run " + Narrow(veto));
        const SBackObject& e = scene2.At(index);
        EXPECT_EQ(e.TriVisible, 1);
        EXPECT_EQ(e.PickState, 1);
        int v = -1, p = -1;
        scene2.GetObjectVisible(index, v);
        scene2.GetObjectPickState(index, p);
        EXPECT_EQ(v, 1) << Narrow(veto);
        EXPECT_EQ(p, -1) << Narrow(veto);
    }
}

TEST_F(InteractionKindsTest, AFindInACloseUpRegionCountsTheRegionDown)
{
    CTaskBack level(core, log);
    level.SetName(L"Level");
    // The level is passed as the second argument; the count is kept in its record under the
    // region's name, not in a record of the region.
    back.Bind(&episode, &level);
    back.SetName(L"Reg");
    SBackLogic counters;
    counters.RegionEnd[L"Reg"] = 2;
    mCurrentProfile.LogicInfo.Backs[L"Level"] = counters;
    const int index = back.AddSimple(L"find", L"key", L"T_key");
    back.ClickSimple(index, L"find", L"key");
    EXPECT_EQ(mCurrentProfile.LogicInfo.Backs[L"Level"].RegionEnd[L"Reg"], 1);
    EXPECT_EQ(SavedPickState(index), 3);
}

TEST_F(InteractionKindsTest, ComplexPushReleasesTheItemOnlyOnTheLastPiece)
{
    const std::vector<int> pieces = back.AddComplex(L"push", L"box", {1, 2});
    // Each pair is a piece number and its active flag; both pieces start active.
    Complex(L"push", L"box", 1, {{1, 1}, {2, 1}});
    panel.hand = L"box";

    EXPECT_EQ(back.ClickComplex(pieces[0], L"push", L"box"), 0);
    // A piece asks twice: the scene runs the piece's own del_T_box1, then the episode runs the
    // shared del_push_box_kus. The item stays in the hand, as piece 2 still needs it.
    EXPECT_EQ(log.events, (Events{"run del_T_box1", "ep run del_push_box_kus", "ep found push box 1 none",
                                  "sparkle- 0 0", "glow- 0"}));
    EXPECT_EQ(back.Complex(L"push").KusokInPlay.size(), 1u);
    EXPECT_EQ(back.At(pieces[0]).PickState, 3);

    log.Clear();
    EXPECT_EQ(back.ClickComplex(pieces[1], L"push", L"box"), 0);
    // The last piece adds del_push_box for the whole object, and only then does the panel release
    // the item.
    EXPECT_EQ(log.events, (Events{"run del_T_box2", "ep run del_push_box_kus", "ep run del_push_box",
                                  "panel release 2", "ep found push box 2 none", "sparkle- 1 0", "glow- 1"}));
    EXPECT_TRUE(back.Complex(L"push").KusokInPlay.empty());
}

TEST_F(InteractionKindsTest, ComplexPushWithoutTheItemShowsThePiecesTextOrTheItemsHint)
{
    const std::vector<int> pieces = back.AddComplex(L"push", L"box", {1, 2});
    Complex(L"push", L"box", 1, {{1, 1}, {2, 1}});
    // Only piece 2 has a text. An empty-handed click on piece 1 therefore falls back to the item's
    // hint, and one on piece 2 shows its own text instead.
    mCurrentProfile.LogicInfo.SetKusokText(L"push", L"box", 2, L"tip_box_2");
    back.ClickComplex(pieces[0], L"push", L"box");
    back.ClickComplex(pieces[1], L"push", L"box");
    EXPECT_EQ(log.events, (Events{"item tips box", "tips 'tip_box_2'"}));
    // A wrong item shows neither text nor hint; the click only raises the tips request.
    panel.hand = L"apple";
    log.Clear();
    back.ClickComplex(pieces[0], L"push", L"box");
    EXPECT_EQ(log.events, Events{});
    EXPECT_EQ(back.TipsRequest(), 1);
}

TEST_F(InteractionKindsTest, ComplexHogAndFind)
{
    back.WithSound();
    const std::vector<int> hog = back.AddComplex(L"hog", L"keys", {1, 2});
    Complex(L"hog", L"keys", 1, {{1, 1}, {2, 1}});
    const std::string sound = "sound I_Klik_po_iskomomu_obektu";

    // The hand must be empty for a piece.
    panel.hand = L"apple";
    // Unlike a simple hog, which is taken even with an item in the hand, a piece of a complex one
    // is refused.
    EXPECT_EQ(back.ClickComplex(hog[0], L"hog", L"keys"), 0);
    EXPECT_EQ(log.events, Events{});

    panel.hand.clear();
    // With an object to draw, the find is reported with "object"; the second piece has none and is
    // reported with "none".
    back.At(hog[0]).RenderObject = new CRecordingObject(core, log, "k1");
    EXPECT_EQ(back.ClickComplex(hog[0], L"hog", L"keys"), 0);
    EXPECT_EQ(log.events, (Events{"run del_T_keys1", "ep run del_hog_keys_kus", "ep found hog keys 1 object",
                                  "overlay 0", sound}));
    log.Clear();
    back.ClickComplex(hog[1], L"hog", L"keys");
    EXPECT_EQ(log.events, (Events{"run del_T_keys2", "ep run del_hog_keys_kus", "ep run del_hog_keys",
                                  "ep found hog keys 2 none", "overlay 1", sound}));

    // A piece no longer in play is an error for the find and hog kinds.
    log.Clear();
    EXPECT_EQ(back.ClickComplex(hog[0], L"hog", L"keys"), 0);
    EXPECT_EQ(log.events, Events{});
    // The click still answers 0; the message in the log is the only sign of the error.
    EXPECT_EQ(this->scene.log.Count("No find comlex kusok pref = hog name = keys ind_obj = 0"), 1u);

    // A find object's piece does nothing further.
    const std::vector<int> find = back.AddComplex(L"find", L"vase", {1});
    log.Clear();
    EXPECT_EQ(back.ClickComplex(find[0], L"find", L"vase"), 0);
    EXPECT_EQ(log.events, Events{});
    EXPECT_EQ(back.At(find[0]).PickState, 1);

    // The pieces of the four-line list are found as those of the eight-line one.
    const std::vector<int> hog2 = back.AddComplex(L"hog2", L"cups", {1});
    Complex(L"hog2", L"cups", 1, {{1, 1}});
    back.At(hog2[0]).RenderObject = new CRecordingObject(core, log, "c1");
    log.Clear();
    EXPECT_EQ(back.ClickComplex(hog2[0], L"hog2", L"cups"), 0);
    // One piece is the whole list here, so the first click also runs the action of the complete
    // object. The overlay number is the entry index, which comes after the pieces added earlier in
    // this test.
    EXPECT_EQ(log.events,
              (Events{"run del_T_cups1", "ep run del_hog2_cups_kus", "ep run del_hog2_cups",
                      "ep found hog2 cups 1 object", "overlay " + std::to_string(hog2[0]), sound}));
}

TEST_F(InteractionKindsTest, AVetoOfAPieceAndARemovalActionThatTakesThePieceOutOfPlay)
{
    const std::vector<int> hog = back.AddComplex(L"hog", L"keys", {1, 2});
    Complex(L"hog", L"keys", 1, {{1, 1}, {2, 1}});

    // The piece's own action is run by the scene, so its answer is set on back and not on the
    // episode.
    back.answers.Fixed[L"del_T_keys1"] = 0;
    EXPECT_EQ(back.ClickComplex(hog[0], L"hog", L"keys"), 2);
    // A refusal comes before any change: both pieces are still in play and the clicked one can be
    // tried again.
    EXPECT_EQ(back.Complex(L"hog").KusokInPlay.size(), 2u);
    EXPECT_EQ(back.At(hog[0]).PickState, 1);

    // The piece's removal action rebuilds the pieces in play from scratch (their storage freed), as an
    // Open line does: the click must not touch the old records, nor collect the piece twice.
    back.answers = {};
    episode.answers.Scripts[L"del_hog_keys_kus"] = [&]
    {
        std::vector<SKusokInfo>& inPlay = back.Complex(L"hog").KusokInPlay;
        inPlay.clear();
        // clear alone keeps the memory, so a stale reference could go unnoticed; giving up the
        // storage makes such an access show.
        inPlay.shrink_to_fit();
        // The action agrees, so it is the missing piece and not a veto that ends the click.
        return 1;
    };
    log.Clear();
    EXPECT_EQ(back.ClickComplex(hog[0], L"hog", L"keys"), 0);
    // Nothing follows the removal actions: no found report, no overlay and no action for the whole
    // object, although the list of pieces is now empty.
    EXPECT_EQ(log.events, (Events{"run del_T_keys1", "ep run del_hog_keys_kus"}));
    EXPECT_EQ(back.At(hog[0]).PickState, 1);
}

TEST_F(InteractionKindsTest, QueriesAskOnlyTheListedKinds)
{
    struct SCase
    {
        const wchar_t* kind;
        bool asked;
    } cases[] = {{L"find", true},   {L"free", true},   {L"mouse", true}, {L"push", true},
                 {L"click", true},  {L"morph", true},  {L"lupa", true},  {L"sfind", false},
                 {L"spush", false}, {L"hpush", false}, {L"hog", false},  {L"portal", false}};
    for (const SCase& c : cases)
    {
        log.Clear();
        episode.answers = {};
        // A veto is ready for every kind, so an answer of 1 can only mean that the action was not
        // asked.
        episode.answers.Fixed[L"del_" + std::wstring(c.kind) + L"_x"] = 0;
        EXPECT_EQ(back.TestSimpleDel(0, c.kind, L"x", nullptr, -1), c.asked ? 0 : 1) << Narrow(c.kind);
        EXPECT_EQ(log.events.size(), c.asked ? 1u : 0u) << Narrow(c.kind);
        if (c.asked)
        {
            EXPECT_EQ(log.events[0], "ep query del_" + Narrow(c.kind) + "_x");
        }
    }

    const std::vector<int> pieces = back.AddComplex(L"push", L"box", {1, 2});
    // Piece 1 is not active, which makes piece 2 the last one. The query therefore also asks
    // del_push_box, in the same order as a real click would run the three actions.
    Complex(L"push", L"box", 1, {{1, 0}, {2, 1}});
    log.Clear();
    EXPECT_EQ(back.TestComplexDel(pieces[1], L"push", L"box", nullptr, 5), 1);
    EXPECT_EQ(log.events, (Events{"query del_T_box2", "ep query del_push_box_kus", "ep query del_push_box"}));
    EXPECT_EQ(back.TestComplexDel(pieces[1], L"find", L"box", nullptr, 5), 1);
}

TEST_F(InteractionKindsTest, TheHoverCursorOfEachKind)
{
    // A push or spush gives cursor 1 with or without the right item, while an hpush gives none.
    // The find and mouse cursors need an empty hand, and the hog kinds take any hand and also call
    // the hover hook.
    struct SCase
    {
        const wchar_t* kind;
        const wchar_t* hand;
        Events events;
    } cases[] = {
        {L"push", L"apple", {"cursor 1"}},
        {L"spush", L"", {"cursor 1"}},
        {L"hpush", L"", {}},
        {L"find", L"", {"cursor 2"}},
        {L"find", L"apple", {}},
        {L"sfind", L"", {"cursor 2"}},
        {L"free", L"", {"cursor 2"}},
        {L"morph", L"", {"cursor 2"}},
        {L"mouse", L"", {"cursor 3"}},
        {L"mouse", L"apple", {}},
        {L"hog", L"apple", {"cursor 4", "hover hook 7"}},
        {L"hog2", L"", {"cursor 4", "hover hook 7"}},
        {L"lupa", L"", {}},
    };
    for (const SCase& c : cases)
    {
        panel.hand = c.hand;
        log.Clear();
        // The 7 is an arbitrary entry index; it reappears in the hover hook event of the hog
        // kinds, which shows that it is passed on.
        back.SetCursorForKind(c.kind, 7);
        EXPECT_EQ(log.events, c.events) << Narrow(c.kind) << " '" << Narrow(c.hand) << "'";
    }
    log.Clear();
    back.SetPushCursor(L"push");
    // A hog is not a push kind, so this call adds nothing and the single cursor event comes from
    // the call before it.
    back.SetPushCursor(L"hog");
    EXPECT_EQ(log.events, Events{"cursor 1"});
}
