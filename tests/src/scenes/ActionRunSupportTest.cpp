// The rules the scene's, the level's and the episode's runners share, where the runners differ by a
// parameter: a Ref block already running, and whether the hook sees a region scan.

#include "src/scenes/ActionRunSupport.h"

#include "src/playerdata/Action.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// A runner that records what the shared rules ask of it.
struct SRecordingRunner
{
    // The shared rules push and pop running names on this very vector, which is how a callback can
    // see them during a run.
    std::vector<std::wstring> stack;
    std::vector<std::wstring> reported;
    std::vector<std::wstring> hooked;
    // The running names each hook call saw.
    std::vector<std::vector<std::wstring>> stackAtHook;
    int linesRun = 0;

    // The callbacks capture `this`, so the recorder must stay alive and in place while a runner
    // made from it is in use.
    actionrun::SActionRunner Make(bool hookInRegionScan)
    {
        // Make(true) runs only when a block fires, so building a runner does not recurse without
        // end. A block fired this way gets a runner with the flag on, whatever the outer one was
        // given.
        auto fire = [this](SActionIf& block, SAction&, const wchar_t* sub, int& result, int runType,
                           const SActionLine* query, int mask)
        { return actionrun::FireBlock(block, sub, result, runType, query, mask, Make(true)); };
        return {stack,
                [this](const wchar_t* name)
                {
                    // An exact comparison, case included.
                    for (const std::wstring& s : stack)
                        if (s == name)
                            return true;
                    return false;
                },
                [this](SActionLine&, int) { ++linesRun; },
                [this](const wchar_t* name) { reported.emplace_back(name); },
                fire,
                fire,
                [this](const wchar_t* name, int)
                {
                    hooked.emplace_back(name);
                    // Copied at the moment of the call, because the name is gone from the stack
                    // once the run ends.
                    stackAtHook.push_back(stack);
                    return 1;
                },
                hookInRegionScan};
    }
};
} // namespace

TEST(ActionRunSupport, ABlockAlreadyRunningIsRefusedAndSetsTheResultOnlyWhenAskedTo)
{
    struct SCase
    {
        bool resultWhenRunning;
        int runType;
        int result;
        std::size_t reports;
    };
    // The result becomes the block's Ret, 7, only with resultWhenRunning; otherwise it keeps its
    // starting -1. The run type decides the report alone: a normal run reports the refusal, both
    // flush types stay silent.
    const SCase cases[] = {
        {true, ACTION_RUN_NORMAL, 7, 1},
        {false, ACTION_RUN_NORMAL, -1, 1},
        {true, ACTION_RUN_FLUSH, 7, 0},
        {false, ACTION_RUN_FLUSH_REPEAT, -1, 0},
    };
    for (const SCase& c : cases)
    {
        SRecordingRunner rec;
        // Puts the block's own name on the stack beforehand, so FireBlock finds it already
        // running.
        rec.stack.push_back(L"X_if1");
        SActionIf block;
        block.Ret = 7;
        block.Lines.resize(2);
        int result = -1;
        const actionrun::SActionRunner runner = rec.Make(true);
        // The answer is 1 even for a refused block: the caller learns that the block was chosen,
        // not that its lines ran.
        EXPECT_EQ(actionrun::FireBlock(block, L"X_if1", result, c.runType, nullptr, -1, runner,
                                       c.resultWhenRunning),
                  1);
        EXPECT_EQ(result, c.result) << c.resultWhenRunning;
        EXPECT_EQ(rec.reported.size(), c.reports) << c.runType;
        EXPECT_EQ(rec.linesRun, 0);
        // Only the name put there by the test remains; a refusal neither adds a name nor removes
        // the one of the outer run.
        EXPECT_EQ(rec.stack.size(), 1u);
    }
}

TEST(ActionRunSupport, TheHookSeesARegionScanOnlyWhenTheRunnerSaysSo)
{
    struct SCase
    {
        bool hookInRegionScan;
        int runType;
        bool lineQuery;
        int unknownAnswer;
        std::size_t hooks;
    };
    // A region scan that skips the hook still answers 1. The last row asks about a particular
    // line: an unknown action has none to match, so the answer is 0 and the hook is not called,
    // although its flag is on.
    const SCase cases[] = {
        {false, ACTION_RUN_REGION_SCAN, false, 1, 0},
        {true, ACTION_RUN_REGION_SCAN, false, 1, 1},
        {false, ACTION_RUN_NORMAL, false, 1, 1},
        {true, ACTION_RUN_QUERY, true, 0, 0},
    };
    for (const SCase& c : cases)
    {
        const SActionLine queryLine;
        const SActionLine* query = c.lineQuery ? &queryLine : nullptr;

        SRecordingRunner unknown;
        EXPECT_EQ(actionrun::RunUnknownAction(L"X", c.runType, query, unknown.Make(c.hookInRegionScan)),
                  c.unknownAnswer);
        // This count also guards the loop below, which checks nothing when no hook was called.
        EXPECT_EQ(unknown.hooked.size(), c.hooks) << c.hookInRegionScan << " " << c.runType;
        for (const auto& seen : unknown.stackAtHook)
            EXPECT_EQ(seen, std::vector<std::wstring>{L"X"}) << "the hook runs under the action's name";
        EXPECT_TRUE(unknown.stack.empty());

        // A held action without blocks reaches the hook on the same terms once its lines ran.
        if (c.lineQuery)
            continue;
        // A fresh recorder, so the hook calls of the unknown action are not counted here.
        SRecordingRunner plain;
        SAction action;
        action.Lines.resize(1);
        EXPECT_EQ(
            actionrun::RunPlainAction(L"X", action, c.runType, nullptr, -1, plain.Make(c.hookInRegionScan)),
            1);
        EXPECT_EQ(plain.hooked.size(), c.hooks) << c.hookInRegionScan << " " << c.runType;
        EXPECT_TRUE(plain.stack.empty());
    }
}
