// A level's actions: its table in the live task state, its regions asked first, the run types that
// must neither run the hook nor count runs, line queries, the recursion guard, the line overrides,
// and the binding of its regions.

#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using merrow::test::CFilled;
using merrow::test::CTestRegion;
using merrow::test::SEventLog;
using Events = std::vector<std::string>;

namespace
{
std::string Narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

class CActionRegion : public CTestRegion
{
public:
    CActionRegion(qelgame::CGameCore* core, SEventLog& log) : CTestRegion(core), mLog(log) {}
    int RunAction(const wchar_t* name, int runType, const SActionLine*, int) override
    {
        mLog.Add("region " + Narrow(name) + " " + std::to_string(runType));
        if (onRun)
            onRun();
        auto it = answers.find(name);
        return it == answers.end() ? 1 : it->second;
    }
    int StartBack(int flags) override
    {
        mLog.Add("region start " + std::to_string(flags));
        return startAnswer;
    }
    std::map<std::wstring, int> answers;
    int startAnswer = 1;
    std::function<void()> onRun;

private:
    SEventLog& mLog;
};

class CActionLevel : public CFilled<CBaseLevel>
{
public:
    CActionLevel(qelgame::CGameCore* core, SEventLog& log) : CFilled<CBaseLevel>(core), mLog(log) {}
    int OnAction(const wchar_t* name, int runType) override
    {
        mLog.Add("hook " + Narrow(name) + " " + std::to_string(runType));
        return hookAnswer;
    }
    int ExecuteActionLine(SActionLine& line, int runType, int recompute) override
    {
        if (!logLines)
            return CBaseLevel::ExecuteActionLine(line, runType, recompute);
        mLog.Add("line " + Narrow(line.par1) + " " + std::to_string(runType));
        if (line.par1 == L"recurse")
            mLog.Add("inner " + std::to_string(RunAction(line.par2.c_str(), runType, nullptr, -1)));
        return 1;
    }
    int hookAnswer = 1;
    bool logLines = true;

private:
    SEventLog& mLog;
};

class CHintPanel : public CGamePanel
{
public:
    CHintPanel(qelgame::CGameCore* core, SEventLog& log) : CGamePanel(core), mLog(log) {}
    void StopHints() override { mLog.Add("panel StopHints"); }

private:
    SEventLog& mLog;
};

SActionLine Line(const wchar_t* par1, const wchar_t* par2 = L"")
{
    SActionLine line;
    line.verb = EActionName::Run;
    line.object = EActionType::Action;
    line.par1 = par1;
    line.par2 = par2;
    return line;
}

struct LevelActions : merrow::test::SSceneFixture
{
    LevelActions()
    {
        mLogic = &logic;
        level.SetName(L"Level_1");
        region.SetName(L"Region_1");
        mRegions = {&region};
        SBackLogic& info = mCurrentProfile.LogicInfo.Backs[L"Level_1"];
        info.RegionEnd[L"Region_1"] = 1;
        info.RegionEnd[L"Region_9"] = 1;
    }
    ~LevelActions() override
    {
        mLogic = nullptr;
        mRegions.clear();
        mGamePanel = nullptr;
    }
    void Define(const wchar_t* name, int ref, std::vector<SActionLine> lines, int ret = 1)
    {
        SAction a;
        a.Name = name;
        a.Ref = ref;
        a.Ret = ret;
        a.Lines = std::move(lines);
        mCurrentProfile.LogicInfo.Actions.Backs[L"Level_1"].Actions.Insert(name, a);
    }
    int Ref(const wchar_t* name)
    {
        SAction* a = nullptr;
        return level.FindAction(name, a) ? a->Ref : -99;
    }
    Events Run(const wchar_t* name, int runType, const SActionLine* query = nullptr, int* result = nullptr)
    {
        log.Clear();
        const int r =
            level.RunAction(name, runType, query, query ? int(MATCH_VERB | MATCH_OBJECT | MATCH_PAR1) : -1);
        if (result)
            *result = r;
        return log.events;
    }

    SEventLog log;
    CLogic logic;
    CActionRegion region{core, log};
    CActionLevel level{core, log};
};
} // namespace

TEST_F(LevelActions, BindingFindsTheListedRegionsAndMakesTheLevelTheirParent)
{
    ASSERT_EQ(level.InitEpisod(nullptr, nullptr), 1);
    ASSERT_EQ(level.GetRegionMap().size(), 1u) << "a region the story data does not know is skipped";
    EXPECT_EQ(level.GetRegionMap().at(L"Region_1"), &region);
    EXPECT_EQ(region.GetParentBack(), &level);

    // The story data's list is searched without regard to case; the map keeps the listed name.
    mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd = {{L"REGION_1", 1}};
    CBaseEpisod episode;
    ASSERT_EQ(level.AttachEpisod(&episode, nullptr), 1);
    EXPECT_EQ(level.GetEpisod(), &episode);
    EXPECT_EQ(level.GetRegionMap().count(L"REGION_1"), 1u);

    // A level the task state does not list cannot be bound; nor without the story data.
    level.SetName(L"Level_2");
    EXPECT_EQ(level.InitEpisod(nullptr, nullptr), 0);
    EXPECT_EQ(scene.log.Count("No find info sadanies back Level_2"), 1u);
    EXPECT_TRUE(level.GetRegionMap().empty());
    level.SetName(L"Level_1");
    mLogic = nullptr;
    EXPECT_EQ(level.InitEpisod(nullptr, nullptr), 0);
}

TEST_F(LevelActions, StartStartsEveryRegionAndFailsWithOne)
{
    ASSERT_EQ(level.InitEpisod(nullptr, nullptr), 1);
    log.Clear();
    EXPECT_EQ(level.StartBack(1), 1);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "region start 0"), 1);
    region.startAnswer = 0;
    EXPECT_EQ(level.StartBack(1), 0);
}

TEST_F(LevelActions, RegionsAreAskedFirst)
{
    ASSERT_EQ(level.InitEpisod(nullptr, nullptr), 1);
    int result = -1;

    // Only a region has it: the region runs it, then the level's hook, whose answer is the result.
    level.hookAnswer = 5;
    EXPECT_EQ(Run(L"x", ACTION_RUN_NORMAL, nullptr, &result), (Events{"region x 0", "hook x 0"}));
    EXPECT_EQ(result, 5);
    region.answers[L"x"] = 0;
    EXPECT_EQ(Run(L"x", ACTION_RUN_NORMAL, nullptr, &result), (Events{"region x 0"}));
    EXPECT_EQ(result, 0) << "a refusing region stops the run";

    // Both have it: the region's copy first; when it refuses, the level's copy does not run.
    level.hookAnswer = 1;
    Define(L"a", 1, {Line(L"own")});
    region.answers[L"a"] = 0;
    EXPECT_EQ(Run(L"a", ACTION_RUN_NORMAL, nullptr, &result), (Events{"region a 0"}));
    EXPECT_EQ(result, 0);
    region.answers[L"a"] = 1;
    EXPECT_EQ(Run(L"a", ACTION_RUN_NORMAL, nullptr, &result),
              (Events{"region a 0", "line own 0", "hook a 0"}));
    EXPECT_EQ(result, 1);
    Define(L"quiet", 1, {Line(L"q")}, 0);
    Run(L"quiet", ACTION_RUN_NORMAL, nullptr, &result);
    EXPECT_EQ(result, 0) << "an action with Ret 0 answers 0";
}

TEST_F(LevelActions, ARegionThatChangesTheRegionMapMidRunIsSafe)
{
    // A second region, so the walk has somewhere to go after the map is emptied (ASan).
    CActionRegion second(core, log);
    second.SetName(L"Region_2");
    mRegions.push_back(&second);
    mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd[L"Region_2"] = 1;
    ASSERT_EQ(level.InitEpisod(nullptr, nullptr), 1);
    ASSERT_EQ(level.GetRegionMap().size(), 2u);
    region.onRun = [&] { level.Release(); };
    int result = -1;
    EXPECT_EQ(Run(L"x", ACTION_RUN_NORMAL, nullptr, &result),
              (Events{"region x 0", "region x 0", "hook x 0"}));
    EXPECT_TRUE(level.GetRegionMap().empty());
}

TEST_F(LevelActions, ScansAndQueriesNeitherCallTheHookNorCountRuns)
{
    ASSERT_EQ(level.InitEpisod(nullptr, nullptr), 1);
    int result = -1;
    Define(L"counted", 3, {Line(L"c")});
    for (int runType : {ACTION_RUN_REGION_SCAN, ACTION_RUN_QUERY})
    {
        SCOPED_TRACE(runType);
        const Events e = Run(L"counted", runType, nullptr, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Ref(L"counted"), 3);
        EXPECT_EQ(
            std::count_if(e.begin(), e.end(), [](const std::string& s) { return s.rfind("hook", 0) == 0; }),
            0);
    }
    Run(L"counted", ACTION_RUN_NORMAL, nullptr, &result);
    EXPECT_EQ(Ref(L"counted"), 2) << "a real run counts";

    // A scan runs the lines (a Run Region line names its region) but never the per-level hook.
    Define(L"mc_region_box", 1, {Line(L"scan")});
    EXPECT_EQ(Run(L"mc_region_box", ACTION_RUN_REGION_SCAN, nullptr, &result),
              (Events{"region mc_region_box 4", "line scan 4"}));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Run(L"unknown", ACTION_RUN_REGION_SCAN, nullptr, &result), (Events{"region unknown 4"}));
    EXPECT_EQ(result, 1);
    // A query without a query line still asks the hook, as in the scene base.
    EXPECT_EQ(Run(L"unknown", ACTION_RUN_QUERY, nullptr, &result),
              (Events{"region unknown 1", "hook unknown 1"}));
}

TEST_F(LevelActions, LineQueriesAreAnsweredFromTheLevelsOwnLines)
{
    ASSERT_EQ(level.InitEpisod(nullptr, nullptr), 1);
    Define(L"a", 1, {Line(L"open_box")});
    region.answers[L"a"] = 0;
    region.answers[L"u"] = 0;
    int result = -1;
    const SActionLine yes = Line(L"open_box");
    const SActionLine no = Line(L"other");

    // The region lacks it and answers no: the level still tests its own lines.
    EXPECT_EQ(Run(L"a", ACTION_RUN_QUERY, &yes, &result), (Events{"region a 1"}));
    EXPECT_EQ(result, 1);
    Run(L"a", ACTION_RUN_QUERY, &no, &result);
    EXPECT_EQ(result, 0);
    // Nobody holds it: no, without the hook.
    EXPECT_EQ(Run(L"u", ACTION_RUN_QUERY, &yes, &result), (Events{"region u 1"}));
    EXPECT_EQ(result, 0);
    // A region that holds such a line answers for the level.
    region.answers[L"u"] = 1;
    Run(L"u", ACTION_RUN_QUERY, &yes, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Ref(L"a"), 1);

    // Without regions the unknown action is a no too (it used to get the hook's 1).
    mCurrentProfile.LogicInfo.Backs[L"Level_1"].RegionEnd.clear();
    ASSERT_EQ(level.InitEpisod(nullptr, nullptr), 1);
    EXPECT_EQ(Run(L"u", ACTION_RUN_QUERY, &yes, &result), (Events{}));
    EXPECT_EQ(result, 0);
}

TEST_F(LevelActions, RecursionIsRefusedLoudlyInARunAndQuietlyInAFlush)
{
    Define(L"a", 1, {Line(L"recurse", L"a")});
    int result = -1;
    EXPECT_EQ(Run(L"a", ACTION_RUN_NORMAL, nullptr, &result),
              (Events{"line recurse 0", "inner 0", "hook a 0"}));
    EXPECT_EQ(scene.log.Count("Recursive action. BackName = Level_1 ActionName = a"), 1u);
    Run(L"a", ACTION_RUN_FLUSH, nullptr, &result);
    Run(L"a", ACTION_RUN_FLUSH_REPEAT, nullptr, &result);
    EXPECT_EQ(scene.log.Count("Recursive action"), 1u);
    EXPECT_TRUE(level.Running().empty()) << "every push has its pop";
}

TEST_F(LevelActions, LineOverrides)
{
    CHintPanel panel(core, log);
    mGamePanel = &panel;
    level.logLines = false;
    const int door = level.Add(L"door", L"t_door");
    (void)door;

    // The delay is time plus time2 times a random fraction: time2 is the width, not the end.
    SActionLine held = Line(L"later");
    held.time = 1.0f;
    EXPECT_EQ(level.ExecuteActionLine(held, ACTION_RUN_NORMAL, 1), 1);
    ASSERT_EQ(level.Pending().size(), 1u);
    EXPECT_FLOAT_EQ(level.Pending()[0].TimeLeft, 1.0f);
    held.time2 = 2.0f;
    float longest = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        level.ExecuteActionLine(held, ACTION_RUN_NORMAL, 1);
        const float d = level.Pending().back().TimeLeft;
        EXPECT_GE(d, 1.0f);
        EXPECT_LE(d, 3.0f);
        longest = std::max(longest, d);
    }
    EXPECT_GT(longest, 2.0f);
    // Without recompute the line's own delay stands; other run types are not held here.
    held.delay = 0.5f;
    level.ExecuteActionLine(held, ACTION_RUN_NORMAL, 0);
    EXPECT_FLOAT_EQ(level.Pending().back().TimeLeft, 0.5f);
    const std::size_t before = level.Pending().size();
    level.ExecuteActionLine(held, ACTION_RUN_REGION_SCAN, 0);
    EXPECT_EQ(level.Pending().size(), before);

    // A scan learns the region a Run Region line names and opens nothing.
    SActionLine open = Line(L"Region_1", L"box");
    open.object = EActionType::Region;
    EXPECT_EQ(level.ExecuteActionLine(open, ACTION_RUN_REGION_SCAN, 0), 1);
    EXPECT_EQ(level.ScanRegionName(), L"Region_1");
    EXPECT_TRUE(level.GetRegionObjectName().empty());
    level.ExecuteActionLine(open, ACTION_RUN_NORMAL, 0);
    EXPECT_EQ(level.GetRegionObjectName(), L"box");

    // Run Hint points the panel's hint at an entry, in a real run only.
    SActionLine hint = Line(L"t_door");
    hint.object = EActionType::Hint;
    log.Clear();
    level.ExecuteActionLine(hint, ACTION_RUN_REGION_SCAN, 0);
    EXPECT_TRUE(log.events.empty());
    level.ExecuteActionLine(hint, ACTION_RUN_NORMAL, 0);
    EXPECT_EQ(log.events, (Events{"panel StopHints"}));
}
