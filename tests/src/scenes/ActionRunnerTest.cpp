// The action runner: Ref and conditional blocks, run types, the recursion guard, delayed lines and
// their release when running them changes the delayed list.

#include "tests/src/scenes/ActionTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
struct ActionRunner : SActionFixture
{
    // The default mask of -1 has every bit set; the tests that ask about a line pass the fields to
    // compare instead.
    int Run(const wchar_t* name, int runType = ACTION_RUN_NORMAL, const SActionLine* query = nullptr,
            int mask = -1)
    {
        return back.RunActionE(name, runType, query, mask);
    }
};
} // namespace

TEST_F(ActionRunner, RefCountsDownTheFirstRunsThenTheLinesRun)
{
    back.Define(L"X", {Probe(L"x")}, 3);
    struct SStep
    {
        int answer;
        int refAfter;
        std::size_t sounds;
    };
    // Ref starts at 3. The first two runs only count it down, to 2 and then 1, and answer 0. From
    // the third on the lines run, the answer is 1 and Ref stays at 1.
    const SStep steps[] = {{0, 2, 0}, {0, 1, 0}, {1, 1, 1}, {1, 1, 2}};
    for (const SStep& s : steps)
    {
        EXPECT_EQ(Run(L"X"), s.answer);
        EXPECT_EQ(back.table[L"X"].Ref, s.refAfter);
        EXPECT_EQ(back.sounds.size(), s.sounds);
    }
    EXPECT_TRUE(back.Running().empty());
}

TEST_F(ActionRunner, ARefBlockFiresUnderItsSubNameWhileRefIsAboveOne)
{
    SAction& a = back.Define(L"X", {Probe(L"own")}, 2);
    SActionIf block;
    // The condition is tested against Ref before the countdown: the first run sees 2 and fires the
    // block, and only then does Ref become 1.
    block.Conditions.push_back(RefCondition(EConditionName::RefQual, 2));
    block.Lines.push_back(Probe(L"block"));
    a.Ifs.push_back(block);

    EXPECT_EQ(Run(L"X"), 0);
    ASSERT_EQ(back.sounds, (std::vector<std::wstring>{L"block"}));
    EXPECT_EQ(back.soundsUnder[0], L"X_if1");
    EXPECT_EQ(back.table[L"X"].Ref, 1);

    // Ref is now 1, so the condition for 2 fails and the action's own lines run under its plain
    // name.
    Run(L"X");
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"block", L"own"}));
    EXPECT_EQ(back.soundsUnder[1], L"X");
}

TEST_F(ActionRunner, BlocksFromTheFifteenthOnShareTheLastSuffix)
{
    // Block `fires` is the first whose condition holds.
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"X_if1"}, {13, L"X_if14"}, {14, L"X_if15"}, {19, L"X_if15"}};
    for (const auto& [fires, name] : cases)
    {
        back.table.clear();
        back.soundsUnder.clear();
        SAction& a = back.Define(L"X");
        for (int i = 0; i < 20; ++i)
        {
            SActionIf block;
            // Only the blocks before `fires` are blocked. The later ones have no condition and
            // could fire as well, so the single sound shows that the search stops at the first
            // match.
            if (i < fires)
                block.Conditions.push_back(NeverHolds());
            block.Lines.push_back(Probe(L"b"));
            a.Ifs.push_back(block);
        }
        Run(L"X");
        ASSERT_EQ(back.soundsUnder.size(), 1u) << fires;
        EXPECT_EQ(back.soundsUnder[0], name) << fires;
    }
}

TEST_F(ActionRunner, ABlockWithAnotherConditionNeverFiresWhileRefIsAboveOne)
{
    SAction& a = back.Define(L"X", {}, 3);
    SActionIf plain;
    SActionCondition holds;
    // The item is not in the profile, so this condition holds in every run; only Ref keeps the
    // block back.
    holds.kind = EConditionName::NoExist;
    holds.object = EConditionType::Predmet;
    holds.par1 = L"no_such_item";
    plain.Conditions.push_back(holds);
    plain.Lines.push_back(Probe(L"plain"));
    a.Ifs.push_back(plain);
    Run(L"X");
    EXPECT_TRUE(back.sounds.empty());
    // The first run took Ref from 3 to 2 and this one takes it to 1, both without a sound. The
    // third finds Ref at 1 and fires the block once.
    Run(L"X");
    Run(L"X");
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"plain"}));
}

TEST_F(ActionRunner, QueryAndRegionScanNeverCountARun)
{
    back.Define(L"X", {Probe(L"x")}, 3);
    const SActionLine query = Probe(L"x");
    // Nine runs in all: were just one of them counted, Ref would no longer be 3.
    for (int i = 0; i < 3; ++i)
    {
        Run(L"X", ACTION_RUN_QUERY);
        Run(L"X", ACTION_RUN_QUERY, &query, MATCH_VERB | MATCH_OBJECT | MATCH_PAR1);
        Run(L"X", ACTION_RUN_REGION_SCAN);
    }
    EXPECT_EQ(back.table[L"X"].Ref, 3);
    EXPECT_TRUE(back.sounds.empty());
}

TEST_F(ActionRunner, QueriesAskTheFiringBlockOrTheOwnLines)
{
    SAction& a = back.Define(L"X", {Probe(L"own")});
    const SActionLine ownQuery = Probe(L"own");
    const int mask = MATCH_VERB | MATCH_OBJECT | MATCH_PAR1;
    EXPECT_EQ(Run(L"X", ACTION_RUN_QUERY, &ownQuery, mask), 1);
    const SActionLine other = Probe(L"other");
    EXPECT_EQ(Run(L"X", ACTION_RUN_QUERY, &other, mask), 0);

    // A firing block with Ret 1 and no matching line answers no: its lines are asked, not the action's.
    SActionIf block;
    block.Ret = 1;
    block.Lines.push_back(Probe(L"block"));
    // `a` refers to the action in the table, so the block counts from the next run on. It has no
    // condition and fires each time, which turns the answer for the action's own line from 1 to 0.
    a.Ifs.push_back(block);
    EXPECT_EQ(Run(L"X", ACTION_RUN_QUERY, &ownQuery, mask), 0);
    const SActionLine blockQuery = Probe(L"block");
    EXPECT_EQ(Run(L"X", ACTION_RUN_QUERY, &blockQuery, mask), 1);
    EXPECT_TRUE(back.sounds.empty());
}

TEST_F(ActionRunner, UnknownNamesReachTheHookExceptInARegionScan)
{
    EXPECT_EQ(Run(L"nothing", ACTION_RUN_REGION_SCAN), 1);
    EXPECT_TRUE(back.hooks.empty());
    back.hookAnswer = 0;
    // The hook's answer becomes the answer of the run, so a scene can refuse a name its table does
    // not hold.
    EXPECT_EQ(Run(L"nothing"), 0);
    // Hook entries are the name and the run type; the region scan before left none.
    EXPECT_EQ(back.hooks, (std::vector<std::wstring>{L"nothing/0"}));
    const SActionLine query = Probe(L"x");
    EXPECT_EQ(Run(L"nothing", ACTION_RUN_QUERY, &query, -1), 0);
}

TEST_F(ActionRunner, ARunOfTheRunningActionIsRefusedLoggedOnlyOutsideAFlush)
{
    // The sound comes before the line that runs X again, so one sound shows that the outer run
    // went through and the inner one was refused.
    back.Define(L"X", {Probe(L"x"), RunActionLine(L"X")});
    Run(L"X");
    EXPECT_EQ(back.sounds.size(), 1u);
    EXPECT_EQ(log.Count("Recursive action. BackName = "), 1u);
    EXPECT_EQ(log.Count("ActionName = X"), 1u);

    // The inner run is refused here too, but the flush adds no log entry and the count stays at 1.
    Run(L"X", ACTION_RUN_FLUSH);
    EXPECT_EQ(log.Count("Recursive action."), 1u);
    EXPECT_TRUE(back.Running().empty());
}

TEST_F(ActionRunner, DueLinesRunMostOverdueFirstAndChainedLinesInTheSameFrame)
{
    // Queued with 0.7 and 0.9 seconds; after 1 second they are 0.3 and 0.1 overdue.
    back.Define(L"late", {Probe(L"late", 0.9f)});
    back.Define(L"chain", {Probe(L"chained", 0.2f)});
    back.Define(L"first", {RunActionLine(L"chain", 0.7f)});
    // "late" is queued first although it is due last, so running in queue order would fail the
    // test.
    Run(L"late");
    Run(L"first");
    ASSERT_EQ(back.Pending().size(), 2u);
    bool chainRanBeforeLate = false;
    // "chain" makes no sound of its own before "late" plays. Its hook entry, written once its
    // lines were handled, serves as the mark that it ran.
    back.onSound = [&](const std::wstring& name)
    {
        if (name == L"late")
            chainRanBeforeLate = !back.hooks.empty() && back.hooks.back() == L"chain/0";
    };
    back.UpdatePendingLines(1.0f);
    // The line of "first" is 0.3 overdue and runs before "late" (0.1); "chained", queued at 0.2,
    // is then 0.1 overdue and runs in the same frame.
    EXPECT_TRUE(chainRanBeforeLate);
    // "late" plays before "chained" because it belongs to the lines already due; "chained" joined
    // the list only while those were running and is picked up after them.
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"late", L"chained"}));
    EXPECT_TRUE(back.IsPendingEmpty());
}

TEST_F(ActionRunner, OverdueOrderAmongPlainLines)
{
    // After one second "a" is 0.3 overdue and "b" 0.1, so "a" plays first although it stands
    // second. "c" has 1.0 left.
    back.Define(L"A", {Probe(L"b", 0.9f), Probe(L"a", 0.7f), Probe(L"c", 2.0f)});
    Run(L"A");
    back.UpdatePendingLines(1.0f);
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(back.Pending().size(), 1u);
    back.UpdatePendingLines(0.5f);
    EXPECT_EQ(back.Pending().size(), 1u);
    // "c" goes from 0.5 to exactly 0 here, and a line with no time left counts as due.
    back.UpdatePendingLines(0.5f);
    EXPECT_EQ(back.sounds.size(), 3u);
}

TEST_F(ActionRunner, ADueLineThatFlushesOrRequeuesChangesTheListSafely)
{
    // Running the first due line empties the delayed list (a flush from a hook); the walk goes on
    // over its detached copy and nothing runs twice.
    back.Define(L"A", {Probe(L"one", 0.1f), Probe(L"two", 0.2f), Probe(L"three", 5.0f)});
    Run(L"A");
    back.onSound = [&](const std::wstring& name)
    {
        if (name == L"one")
            back.FlushPendingLines();
    };
    back.UpdatePendingLines(1.0f);
    // "three" was flushed (a sound line in a flush is skipped); "two" had been detached and runs.
    EXPECT_EQ(back.sounds, (std::vector<std::wstring>{L"one", L"two"}));
    EXPECT_TRUE(back.IsPendingEmpty());
}

TEST_F(ActionRunner, AFlushRunsARepeatedActionAsFlushRepeatAndDropsFarDelays)
{
    // The same action twice in the delayed list: the second runs as FlushRepeat.
    back.Define(L"B", {Probe(L"b")});
    SActionLine far = Probe(L"far");
    far.time = 20000.0f;
    // All three lines carry a delay, so the normal run of A plays nothing and leaves them in the
    // list.
    back.Define(L"A", {RunActionLine(L"B", 1.0f), RunActionLine(L"B", 2.0f), far});
    Run(L"A");
    ASSERT_EQ(back.Pending().size(), 3u);
    back.FlushPendingLines();
    // A ran normally, as run type 0. The flush does not wait for the delays: B runs first as type
    // 2, and its second line as type 8 because the same flush has already run it.
    EXPECT_EQ(back.hooks, (std::vector<std::wstring>{L"A/0", L"B/2", L"B/8"}));
    EXPECT_TRUE(back.sounds.empty());
    EXPECT_TRUE(back.IsPendingEmpty());
}

TEST_F(ActionRunner, AFlushPicksUpLinesTheFlushedActionsQueue)
{
    // A flush holds delayed lines like a normal run does, so B puts its line for C into the list
    // while the list is being flushed. The flush has to go on until nothing is left, or C would
    // stay behind.
    back.Define(L"B", {RunActionLine(L"C", 3.0f)});
    back.Define(L"C", {});
    back.Define(L"A", {RunActionLine(L"B", 1.0f)});
    Run(L"A");
    back.FlushPendingLines();
    // C gets the plain flush type, 2, because this is its first run in the flush.
    EXPECT_EQ(back.hooks, (std::vector<std::wstring>{L"A/0", L"B/2", L"C/2"}));
    EXPECT_TRUE(back.IsPendingEmpty());
}

TEST_F(ActionRunner, RefIsWrittenToTheLiveActionWhenLinesReplaceTheTable)
{
    // The block's line redefines the table the action lives in.
    SAction& a = back.Define(L"X", {}, 3);
    SActionIf block;
    block.Lines.push_back(Probe(L"swap"));
    a.Ifs.push_back(block);
    back.onSound = [&](const std::wstring&)
    {
        // The table gets equal entries, but clearing it destroys the old SAction objects, `a`
        // among them. A runner that kept a reference across the line would write to freed memory,
        // so X has to be looked up again by name.
        std::map<std::wstring, SAction> copy = back.table;
        back.table.clear();
        back.table = copy;
    };
    EXPECT_EQ(Run(L"X"), 0);
    // Read through the table, not through `a`: the countdown from 3 to 2 must have reached the new
    // entry.
    EXPECT_EQ(back.table[L"X"].Ref, 2);
}

namespace
{
// Answers yes to the task questions it is told to, records what it was asked.
class CAnsweringEpisod : public CRecordingEpisod
{
public:
    bool IsSimpleVisible(const Text& kind, const Text& name) override
    {
        return Ask(L"SimpleVisible", kind, name);
    }
    bool IsComplexOpen(const Text& kind, const Text& name) override
    {
        return Ask(L"ComplexOpen", kind, name);
    }
    bool IsObjectVisible(const Text& b, const Text& r, const Text& n) override
    {
        // Scene and region are joined into one field, so an empty region shows as two bars in a
        // row, as in "Back_2||S_key".
        return Ask(L"ObjectVisible", b + L"|" + r, n);
    }
    bool CountRestKusEquals(const Text& kind, const Text& name, int n) override
    {
        return Ask(L"CountRestKus", kind, name + L"|" + std::to_wstring(n));
    }
    // Writes the question down before answering, so `asked` keeps the order in which the episode
    // was consulted.
    bool Ask(const std::wstring& what, const Text& a, const Text& b)
    {
        asked.push_back(what + L" " + a + L"|" + b);
        return yes;
    }
    std::vector<std::wstring> asked;
    bool yes = true;
};

SActionCondition Condition(EConditionName kind, EConditionType object, std::wstring par1 = L"",
                           std::wstring par2 = L"", std::wstring par3 = L"", int i1 = 0)
{
    SActionCondition c;
    c.kind = kind;
    c.object = object;
    c.par1 = std::move(par1);
    c.par2 = std::move(par2);
    c.par3 = std::move(par3);
    c.par_i1 = i1;
    return c;
}
} // namespace

TEST_F(ActionRunner, ConditionsWithAndWithoutTheEpisodeAndThePanel)
{
    using K = EConditionName;
    using O = EConditionType;
    CAnsweringEpisod answering;
    mCurrentProfile.AddPredmet(L"key", 1);
    SAction action;
    // Matches the 2 in the RefQual and RefNoQual rows, so the first holds and the second fails.
    action.Ref = 2;
    struct SCase
    {
        SActionCondition condition;
        int withEpisode;
        int withoutEpisode;
    };
    // Without an episode a question about a task counts as answered "no": Visible and Open fail,
    // while NoVisible and NoOpen hold. The item rows read the profile and give the same answer
    // both ways.
    const SCase cases[] = {
        {Condition(K::Visible, O::Sadanie_simple, L"find", L"key"), 1, 0},
        {Condition(K::NoVisible, O::Sadanie_simple, L"find", L"key"), 0, 1},
        {Condition(K::Open, O::Sadanie_complex, L"push", L"box"), 1, 0},
        {Condition(K::NoOpen, O::Sadanie_complex, L"push", L"box"), 0, 1},
        {Condition(K::Visible, O::Obj, L"S_key", L"Back_2"), 1, 0},
        {Condition(K::CountRestKus, O::Sadanie_complex, L"push", L"box", L"", 2), 1, 0},
        {Condition(K::Exist, O::Predmet, L"key"), 1, 1},
        {Condition(K::NoExist, O::Predmet, L"key"), 0, 0},
        {Condition(K::Exist, O::Predmet, L"rope"), 0, 0},
        // No panel: the cursor condition holds.
        {Condition(K::Cursor, O::Predmet, L"key"), 1, 1},
        {Condition(K::RefQual, O::Obj, L"", L"", L"", 2), 1, 1},
        {Condition(K::RefNoQual, O::Obj, L"", L"", L"", 2), 0, 0},
        // Pairings the table does not name, and unknown kinds, hold.
        {Condition(K::Open, O::Predmet, L"key"), 1, 1},
        {Condition(K::NoOpen, O::Predmet, L"key"), 1, 1},
        {Condition(K::Unknown, O::Obj, L"x"), 1, 1},
    };
    for (const SCase& c : cases)
    {
        back.SetEpisod(&answering);
        EXPECT_EQ(back.CheckCondition(c.condition, action), c.withEpisode)
            << static_cast<unsigned>(c.condition.kind) << " " << static_cast<unsigned>(c.condition.object);
        // Also ends the loop with no pointer to the local episode left in the scene.
        back.SetEpisod(nullptr);
        EXPECT_EQ(back.CheckCondition(c.condition, action), c.withoutEpisode)
            << static_cast<unsigned>(c.condition.kind) << " " << static_cast<unsigned>(c.condition.object);
    }
    // Each of the first six rows asks the episode once and the passes without it ask nothing, so
    // index 4 is the fifth row and index 5 the sixth.
    EXPECT_EQ(answering.asked[4], L"ObjectVisible Back_2||S_key");
    EXPECT_EQ(answering.asked[5], L"CountRestKus push|box|2");
    // A condition that is not about Ref fails here whatever the episode would say, in line with
    // the block that stays silent while Ref is above one.
    EXPECT_EQ(back.CheckRefCondition(Condition(K::Visible, O::Obj), action), 0);
}

TEST_F(ActionRunner, CursorConditionsAskThePanel)
{
    // One string stands for the hand: `held` names the item in it, and an empty string means an
    // empty hand.
    struct CHandPanel : CRecordingPanel
    {
        using CRecordingPanel::CRecordingPanel;
        bool IsPredmetInHand(const std::wstring& item) override { return item == held; }
        bool IsHandEmpty() override { return held.empty(); }
        std::wstring held;
    } panel{core};
    mGamePanel = &panel;
    const SAction action;
    const SActionCondition key = Condition(EConditionName::Cursor, EConditionType::Predmet, L"key");
    // EMPTY is a word for the empty hand and not an item's name. A condition with no name at all
    // holds as well while nothing is held.
    const SActionCondition empty = Condition(EConditionName::Cursor, EConditionType::Predmet, L"EMPTY");
    const SActionCondition none = Condition(EConditionName::Cursor, EConditionType::Predmet);
    EXPECT_EQ(back.CheckCondition(key, action), 0);
    EXPECT_EQ(back.CheckCondition(empty, action), 1);
    EXPECT_EQ(back.CheckCondition(none, action), 1);
    panel.held = L"key";
    EXPECT_EQ(back.CheckCondition(key, action), 1);
    EXPECT_EQ(back.CheckCondition(empty, action), 0);
}

TEST_F(ActionRunner, EndAndBegLinesCountDownTheTaskState)
{
    back.SetName(L"Back_1");
    CTestRegion region(core);
    region.SetName(L"Reg_1");
    // Ties the region to its level; the region's counter is kept under the level's name, so both
    // names must be set to match the keys below.
    region.InitEpisod(nullptr, &back);
    SLogicInfo& info = mCurrentProfile.LogicInfo;
    // Both counters start at 2, so each step below shows which of them a line has reached.
    info.Backs[L"Back_1"].End = 2;
    info.Backs[L"Back_1"].RegionEnd[L"Reg_1"] = 2;

    SActionLine end = Line(EActionName::Run, EActionType::End);
    back.ExecuteActionLine(end, ACTION_RUN_NORMAL, 1);
    EXPECT_EQ(info.Backs[L"Back_1"].End, 1);
    // In a region the same line counts down the region's counter under its level.
    region.CBaseBack::ExecuteActionLine(end, ACTION_RUN_NORMAL, 1);
    EXPECT_EQ(info.Backs[L"Back_1"].RegionEnd[L"Reg_1"], 1);
    // Run on the level but naming the region, the line takes the region's counter from 1 to 0.
    SActionLine named = Line(EActionName::Run, EActionType::End, L"", L"Reg_1");
    back.ExecuteActionLine(named, ACTION_RUN_NORMAL, 1);
    EXPECT_EQ(info.Backs[L"Back_1"].RegionEnd[L"Reg_1"], 0);
}
