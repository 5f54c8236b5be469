// The episode's action interpreter: the scenes before its own copy, Ref, the test run of RunActionE,
// conditions on named scenes, its line table, Open Level, recursion and the delayed lines.
#include "src/shell/GameState.h"
#include "tests/src/logic/EpisodTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using merrow::test::CEpisodFixture;

// Builds actions, conditions and lines in code and runs them on the fixture's episode with three
// fake scenes. What the scenes, the panel and the episode's hook are asked is recorded as text in
// mCalls, so the tests compare both which calls were made and their order.
class EpisodActionsTest : public ::testing::Test, public CEpisodFixture
{
protected:
    // For a condition on an object, par1 is the object, par2 the scene and par3 the region; i1 is
    // the number RefQual compares with.
    static SActionCondition Condition(EConditionName kind, EConditionType object, std::wstring par1,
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
    // A line that shows an object of Back_2, so its run shows in the log.
    static SActionLine Marker(const wchar_t* name)
    {
        // The scene goes in par3 and the 1 in par_i1 comes out at the end of the recorded call, so
        // a marker named "mine" leaves "Back_2.xml: VisibleObj |mine|1". The part before the bar
        // is the empty region.
        SActionLine l = Line(EActionName::Visible, EActionType::Obj, name);
        l.par3 = L"Back_2.xml";
        l.par_i1 = 1;
        return l;
    }
    static std::wstring MarkerCall(const wchar_t* name)
    {
        return std::wstring(L"Back_2.xml: VisibleObj |") + name + L"|1";
    }
};

TEST_F(EpisodActionsTest, AnActionOnlyASceneHasRunsThereAndTheHookAnswers)
{
    // The episode has no action of this name, yet the run asks the scenes in order and then the
    // hook, whose answer becomes the result.
    EXPECT_EQ(mEp.RunAction(L"a_scene", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_EQ(Calls(), L"Back_1.xml: RunAction a_scene 0\nBack_2.xml: RunAction a_scene 0\n"
                       L"Back_3.xml: RunAction a_scene 0\nepisode: hook a_scene 0\n");
    mEp.hookAnswer = 0;
    EXPECT_EQ(mEp.RunAction(L"a_scene", ACTION_RUN_NORMAL, nullptr, -1), 0);
    EXPECT_FALSE(mEp.IsActionRunning(L"a_scene")) << "the stack is empty after a run";

    mCalls.clear();
    // Scene 1 still answers 1 by default and scene 2 now answers 0, so the run ends after two
    // calls: neither scene 3 nor the hook is reached.
    mScene2.answers[L"a_scene"] = 0;
    EXPECT_EQ(mEp.RunAction(L"a_scene", ACTION_RUN_NORMAL, nullptr, -1), 0);
    EXPECT_EQ(mCalls.size(), 2u) << "a scene that refuses stops the run: " << testing::PrintToString(Calls());
}

TEST_F(EpisodActionsTest, WithRefOneTheScenesCopyRunsFirstAndCanBlockTheEpisodes)
{
    AddAction(L"a_both").Lines.push_back(Marker(L"mine"));
    EXPECT_EQ(mEp.RunAction(L"a_both", ACTION_RUN_NORMAL, nullptr, -1), 1);
    // Three scenes, one line and the hook make five calls. Checking positions 2, 3 and 4 fixes the
    // order: last scene, own line, hook.
    ASSERT_EQ(mCalls.size(), 5u);
    EXPECT_EQ(mCalls[2], L"Back_3.xml: RunAction a_both 0");
    EXPECT_EQ(mCalls[3], MarkerCall(L"mine"));
    EXPECT_EQ(mCalls[4], L"episode: hook a_both 0");

    mCalls.clear();
    mScene1.answers[L"a_both"] = 0;
    EXPECT_EQ(mEp.RunAction(L"a_both", ACTION_RUN_NORMAL, nullptr, -1), 0);
    EXPECT_FALSE(Saw(MarkerCall(L"mine")));

    mScene1.answers.clear();
    SAction* live = nullptr;
    // FindAction gives a pointer to the entry in the tables, so changing it here changes what the
    // next run sees. With the scenes and the hook all agreeing, the 0 can only come from Ret.
    Tasks().Actions.FindAction(L"a_both", live);
    live->Ret = 0;
    EXPECT_EQ(mEp.RunAction(L"a_both", ACTION_RUN_NORMAL, nullptr, -1), 0) << "Ret 0";
}

TEST_F(EpisodActionsTest, RefAboveOneRunsOnlyRefBlocksWithoutAskingTheScenes)
{
    SAction& action = AddAction(L"a_ref");
    // Ref counts down on normal runs: the first one finds 2 and runs the matching block, the
    // second finds 1 and goes the ordinary way.
    action.Ref = 2;
    action.Lines.push_back(Marker(L"own"));
    SActionIf refBlock;
    // This block holds only while Ref is 2, so it can match in the first normal run and not in the
    // second.
    refBlock.Conditions.push_back(Condition(EConditionName::RefQual, EConditionType::Obj, L"", L"", L"", 2));
    refBlock.Lines.push_back(Marker(L"ref"));
    refBlock.Ret = 1;
    action.Ifs.push_back(refBlock);

    for (int runType : {ACTION_RUN_QUERY, ACTION_RUN_REGION_SCAN})
        EXPECT_EQ(mEp.RunAction(L"a_ref", runType, nullptr, -1), 1);
    SAction* live = nullptr;
    Tasks().Actions.FindAction(L"a_ref", live);
    EXPECT_EQ(live->Ref, 2) << "asking and scanning count no run";
    // Cleared so that whatever the query and the scan recorded does not mix with the exact
    // comparison after the normal run.
    mCalls.clear();

    EXPECT_EQ(mEp.RunAction(L"a_ref", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_EQ(Calls(), MarkerCall(L"ref") + L"\n") << "no scene asked, no own line, no hook";
    EXPECT_EQ(live->Ref, 1);

    mCalls.clear();
    // Ref is 1 by now, so the RefQual 2 block no longer holds and the action's own line runs
    // instead.
    EXPECT_EQ(mEp.RunAction(L"a_ref", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_TRUE(Saw(MarkerCall(L"own")));
    EXPECT_FALSE(Saw(MarkerCall(L"ref")));
}

TEST_F(EpisodActionsTest, RunActionEOfABlockWithRetZeroRunsNothing)
{
    SAction& action = AddAction(L"a_e");
    action.Lines.push_back(Marker(L"own"));
    SActionIf block;
    // The block depends on the door in Back_1.xml, so mScene1.visible switches it on and off.
    block.Conditions.push_back(
        Condition(EConditionName::Visible, EConditionType::Obj, L"door", L"Back_1.xml"));
    block.Lines.push_back(Marker(L"block"));
    block.Ret = 0;
    action.Ifs.push_back(block);
    mScene1.visible = true;

    // The block holds and its Ret is 0, so the answer is 0 and the block's line is left out: a
    // refusal must have no side effects.
    EXPECT_EQ(mEp.RunActionE(L"a_e", ACTION_RUN_NORMAL, nullptr, -1), 0);
    EXPECT_FALSE(Saw(MarkerCall(L"block")));
    EXPECT_FALSE(Saw(L"Back_1.xml: RunAction a_e 0")) << "RunActionE asks no scene";

    mScene1.visible = false;
    // With the door hidden the block does not hold, so the run goes through and the action's own
    // line is carried out.
    EXPECT_EQ(mEp.RunActionE(L"a_e", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_TRUE(Saw(MarkerCall(L"own")));
    // A name the episode does not know is no refusal: the run still reaches the hook and returns
    // its answer.
    EXPECT_EQ(mEp.RunActionE(L"a_unknown", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_TRUE(Saw(L"episode: hook a_unknown 0"));
}

TEST_F(EpisodActionsTest, ConditionsAskTheNamedScene)
{
    using K = EConditionName;
    using T = EConditionType;
    // The flags are what scene 2 reports. Points to keep: "back_2.xml" finds the scene despite its
    // letter case; Visible without a scene gives 0 even while the door shows in scene 2; Open and
    // NoOpen of an Obj both give 1, so for this pair the result does not depend on the object.
    struct Case
    {
        SActionCondition condition;
        bool visible, updating;
        int expected;
    } cases[] = {
        {Condition(K::NoVisible, T::Obj, L"door", L"Back_2.xml", L"reg"), false, false, 1},
        {Condition(K::NoVisible, T::Obj, L"door", L"Back_2.xml", L"reg"), true, false, 0},
        {Condition(K::Visible, T::Obj, L"door", L"Back_2.xml"), true, false, 1},
        {Condition(K::Visible, T::Obj, L"door"), true, false, 0},
        {Condition(K::NoUpdate, T::Obj, L"door", L"back_2.xml"), false, false, 1},
        {Condition(K::NoUpdate, T::Obj, L"door", L"Back_2.xml"), false, true, 0},
        {Condition(K::Update, T::Obj, L"door", L"Back_2.xml"), false, true, 1},
        {Condition(K::NoOpen, T::Sadanie_simple, L"find", L"Cup"), false, false, 1},
        {Condition(K::Exist, T::Predmet, L"Key"), false, false, 0},
        {Condition(K::NoExist, T::Predmet, L"Key"), false, false, 1},
        {Condition(K::Open, T::Obj, L"door"), false, false, 1},
        {Condition(K::NoOpen, T::Obj, L"door"), false, false, 1},
        {Condition(K::RefQual, T::Obj, L"", L"", L"", 1), false, false, 1},
    };
    // RefQual compares with the Ref of the action handed in, so the RefQual 1 case relies on a
    // newly built action starting with a Ref of 1.
    SAction action;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.condition.kind) << " " << c.visible);
        mScene2.visible = c.visible;
        mScene2.updating = c.updating;
        EXPECT_EQ(mEp.CheckCondition(c.condition, action), c.expected);
    }
    EXPECT_TRUE(Saw(L"Back_2.xml: IsVisible reg|door"));
}

TEST_F(EpisodActionsTest, TheEpisodesLines)
{
    // Starts at 2 for the count further down. The table's End line for Back_1.xml must leave it
    // alone.
    Tasks().End = 2;
    SBackLogic back;
    Tasks().Backs[L"Back_1.xml"] = back;
    // The run type matters as much as the line: a flush skips starting sound and music but still
    // stops music, and a nested action gets the flush type passed on, seen as the final 2 in its
    // call.
    struct Case
    {
        SActionLine line;
        int runType;
        std::wstring call; // empty: nothing is called
    } cases[] = {
        {Line(EActionName::Run, EActionType::End, L"Back_1.xml", L"reg"), 0, L"Back_1.xml: DecRegionEnd reg"},
        {Line(EActionName::Run, EActionType::Sound, L"S_door"), ACTION_RUN_NORMAL,
         L"episode: PlaySound S_door"},
        {Line(EActionName::Run, EActionType::Sound, L"S_door"), ACTION_RUN_FLUSH, L""},
        {Line(EActionName::Run, EActionType::Music, L"M_one"), ACTION_RUN_FLUSH_REPEAT, L""},
        {Line(EActionName::Run, EActionType::Music, L"M_one"), ACTION_RUN_REGION_SCAN,
         L"episode: PlayMusic M_one"},
        {Line(EActionName::Stop, EActionType::Music), ACTION_RUN_FLUSH, L"episode: StopMusic"},
        {Line(EActionName::Cursor, EActionType::SetPredmet), 0, L"panel: ReleasePredmet 0"},
        {Line(EActionName::Cursor, EActionType::SetPredmet, L"Key"), 0, L"panel: TakePredmet Key"},
        {Line(EActionName::Cursor, EActionType::Predmet, L"clear"), 0, L"panel: ReleasePredmet 5"},
        {Line(EActionName::Add, EActionType::Predmet, L"Key", L"after_hog"), 0,
         L"panel: AddPredmet Key|after_hog|00"},
        {Line(EActionName::Visible, EActionType::Obj, L"door"), 0, L""},
        {Line(EActionName::Run, EActionType::Action, L"a_x", L"Back_3.xml", L"reg"), ACTION_RUN_FLUSH,
         L"Back_3.xml: RunActionInRegion reg|a_x 2"},
        {Line(EActionName::Run, EActionType::Path, L"p"), 0, L""},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.call));
        mCalls.clear();
        // Every line carries a 5, which shows where the number is used: clearing by Cursor Predmet
        // passes it on as "ReleasePredmet 5", while an empty SetPredmet releases with 0.
        c.line.par_i1 = 5;
        // Lines that lead to no call, such as Visible without a scene or Run Path, still return 1,
        // so they do not stop the action they belong to.
        EXPECT_EQ(mEp.ExecuteLine(c.line, c.runType, 0), 1);
        if (c.call.empty())
            EXPECT_TRUE(mCalls.empty()) << testing::PrintToString(Calls());
        else
        {
            ASSERT_EQ(mCalls.size(), 1u);
            // Only the start is compared, so a case may leave out trailing arguments it does not
            // care about.
            EXPECT_EQ(mCalls[0].substr(0, c.call.size()), c.call);
        }
    }
    EXPECT_EQ(Tasks().End, 2) << "a named scene's End is the scene's";
    // The episode's End is meant by its name in either letter case and by an empty name. Each of
    // the three lines takes one off: 2, 1, 0, -1, so the count does go below zero.
    for (const wchar_t* episode : {L"episode", L"EPISODE", L""})
    {
        SActionLine end = Line(EActionName::Run, EActionType::End, episode);
        mEp.ExecuteLine(end, ACTION_RUN_NORMAL, 0);
    }
    EXPECT_EQ(Tasks().End, -1);

    // Any value other than 0 would do; it proves that the line itself sets the 0.
    mNewGameState = 5;
    SActionLine menu = Line(EActionName::Run, EActionType::BackMainMenu);
    mEp.ExecuteLine(menu, ACTION_RUN_NORMAL, 0);
    EXPECT_EQ(mNewGameState, 0);
    SActionLine game = Line(EActionName::Run, EActionType::MiniGame, L"MG1");
    mEp.ExecuteLine(game, ACTION_RUN_NORMAL, 0);
    EXPECT_EQ(mLog.Count("Find mini game MG1"), 1u);
}

TEST_F(EpisodActionsTest, OpenLevel)
{
    // These values are set so that a failed opening can be told from one that does nothing: the
    // mode and the hog flag are reset, while LastBack must survive.
    mEp.mHogFlag = 1;
    Tasks().LastBack = L"Back_1.xml";
    mEp.mNewMode = EPISOD_MODE_PLAY;
    SActionLine unknown = Line(EActionName::Open, EActionType::Level, L"Back_9.xml", L"hog");
    mEp.ExecuteLine(unknown, ACTION_RUN_NORMAL, 0);
    EXPECT_EQ(mEp.GetNewMode(), EPISOD_MODE_NONE);
    EXPECT_EQ(mEp.GetHogFlag(), 0);
    EXPECT_EQ(mEp.GetOpeningBack(), nullptr);
    EXPECT_EQ(Tasks().LastBack, L"Back_1.xml") << "nothing else changes";
    EXPECT_TRUE(mCalls.empty());

    // There has to be a current scene to fade out from. The new scene waits as the opening one,
    // and FADE_IN is kept as the mode to follow.
    mEp.mBack = &mScene1;
    // The scene is found in spite of the lower-case name, and LastBack then takes the scene's own
    // spelling, "Back_3.xml". The second parameter, "hog", is what raises HogFlag.
    SActionLine open = Line(EActionName::Open, EActionType::Level, L"back_3.xml", L"hog");
    mEp.ExecuteLine(open, ACTION_RUN_NORMAL, 0);
    EXPECT_EQ(mEp.GetNewMode(), EPISOD_MODE_FADE_OUT);
    EXPECT_EQ(mEp.GetSavedMode(), EPISOD_MODE_FADE_IN);
    EXPECT_EQ(mEp.GetOpeningBack(), &mScene3);
    EXPECT_EQ(Tasks().LastBack, L"Back_3.xml");
    EXPECT_EQ(Tasks().HogFlag, 1);
    // The item on the cursor is released before the new scene starts its ambient action. That
    // action is started by RunActionE on the scene alone.
    EXPECT_EQ(Calls(), L"panel: ReleasePredmet 0\nBack_3.xml: RunActionE a_global_ambient\n");
}

TEST_F(EpisodActionsTest, RecursionIsRefusedAndLoggedOutsideAFlush)
{
    AddAction(L"a_self").Lines.push_back(Line(EActionName::Run, EActionType::Action, L"a_self"));
    // The nested run finds its own name among the running actions and is refused, but this is not
    // an error of the outer run, which still returns 1. Without the check the action would call
    // itself without end.
    EXPECT_EQ(mEp.RunAction(L"a_self", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_EQ(mLog.Count("Recursive action. EpisodName = E ActionName = a_self"), 1u);
    EXPECT_EQ(mEp.RunAction(L"a_self", ACTION_RUN_FLUSH, nullptr, -1), 1);
    // The count stays at 1, the message from the normal run: the flush refuses the nested call
    // silently.
    EXPECT_EQ(mLog.Count("Recursive action. EpisodName = E ActionName = a_self"), 1u);
}

TEST_F(EpisodActionsTest, ALineQueryIsAnsweredByTheLinesNotByTheHook)
{
    SActionLine query = Line(EActionName::Run, EActionType::MiniGame);
    // The mask compares verb and object only, so a query without a name also matches a line that
    // has one, such as the mini game "MG" below.
    const int mask = MATCH_VERB | MATCH_OBJECT;
    EXPECT_EQ(mEp.RunAction(L"a_none", ACTION_RUN_QUERY, &query, mask), 1)
        << "the fake scenes answer 1: the first that says yes decides";
    mScene1.answers[L"a_none"] = 0;
    mScene2.answers[L"a_none"] = 0;
    mScene3.answers[L"a_none"] = 0;
    // In a query the hook is not consulted. Its usual answer of 1 would otherwise make every
    // unknown action look like a match.
    EXPECT_EQ(mEp.RunAction(L"a_none", ACTION_RUN_QUERY, &query, mask), 0) << "nobody holds it";
    EXPECT_EQ(mEp.RunActionE(L"a_none", ACTION_RUN_QUERY, &query, mask), 0);
    EXPECT_FALSE(Saw(L"episode: hook a_none 1"));

    mScene3.answers[L"a_game"] = 0;
    AddAction(L"a_game").Lines.push_back(Line(EActionName::Run, EActionType::MiniGame, L"MG"));
    // Scenes 1 and 3 now say no while scene 2 keeps its default yes. In a normal run the first no
    // would end everything; a query goes on asking.
    mScene1.answers[L"a_game"] = 0;
    EXPECT_EQ(mEp.RunAction(L"a_game", ACTION_RUN_QUERY, &query, mask), 1)
        << "a scene's no is no refusal here";
    SActionLine other = Line(EActionName::Run, EActionType::Rolik);
    mScene2.answers[L"a_game"] = 0;
    // The scenes all say no now, and the episode's own line is a MiniGame and not a Rolik, so
    // nothing matches.
    EXPECT_EQ(mEp.RunAction(L"a_game", ACTION_RUN_QUERY, &other, mask), 0);
}

TEST_F(EpisodActionsTest, DelayedLines)
{
    SActionLine late = Marker(L"late");
    late.time = 1.0f;
    // The last argument of 1 lets a line with a time wait on the list; the return value is 1
    // although nothing has run yet.
    EXPECT_EQ(mEp.ExecuteLine(late, ACTION_RUN_NORMAL, 1), 1);
    ASSERT_EQ(mEp.GetDelayedLines().size(), 1u);
    // 0.6 of the 1.0 has passed, so the line still waits. The next tick of 0.5 brings the total to
    // 1.1, and the line runs once and leaves the list.
    mEp.TickDelayedLines(0.6f);
    EXPECT_TRUE(mCalls.empty());
    mEp.TickDelayedLines(0.5f);
    EXPECT_EQ(Calls(), MarkerCall(L"late") + L"\n");
    EXPECT_TRUE(mEp.GetDelayedLines().empty());

    // A flush runs the second Run Action of one name as FlushRepeat and drops a delay of 20000.
    mCalls.clear();
    // Three lines differ only in their delay. The flush runs two of them at once, recorded with
    // run types 2 and 8, and discards the one with 20000; the list ends up empty either way.
    for (float t : {2.0f, 1.0f, 20000.0f})
    {
        SActionLine run = Line(EActionName::Run, EActionType::Action, L"a_x", L"Back_1.xml");
        run.time = t;
        mEp.ExecuteLine(run, ACTION_RUN_NORMAL, 1);
    }
    mEp.FlushDelayedLines();
    EXPECT_EQ(Calls(), L"Back_1.xml: RunActionInRegion |a_x 2\nBack_1.xml: RunActionInRegion |a_x 8\n");
    EXPECT_TRUE(mEp.GetDelayedLines().empty());
}
} // namespace
