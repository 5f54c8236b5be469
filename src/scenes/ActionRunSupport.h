#pragma once
// What every action runner of the game does alike, whoever holds the actions: the names conditional
// blocks run under, the running-action stack, line queries, the condition rules and the walk over the
// delayed lines. A runner supplies only its own answers (where an object is looked up, how a line is
// carried out).

#include "src/scenes/BaseBack.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CBaseEpisod;
struct SAction;
struct SActionCondition;
struct SActionIf;
struct SActionLine;

namespace actionrun
{
// Flush and FlushRepeat: sound lines are skipped and recursion is refused silently.
bool IsFlushRun(int runType);
// A sound line's volume: par_i1 percent when above 0, else full.
float LineVolume(const SActionLine& line);
bool AnyLineMatches(const std::vector<SActionLine>& lines, const SActionLine& query, int mask);
// The name the i-th conditional block of an action runs under ("_if1" .. "_if15").
std::wstring BlockName(const wchar_t* action, std::size_t block);

// Pushes a running-action name for the life of the object, so every path pops it.
class CRunningName
{
public:
    CRunningName(std::vector<std::wstring>& stack, const wchar_t* name);
    ~CRunningName();
    CRunningName(const CRunningName&) = delete;
    CRunningName& operator=(const CRunningName&) = delete;

private:
    std::vector<std::wstring>& mStack;
};

// Runs one line in the given run type.
using LineRunner = std::function<void(SActionLine& line, int runType)>;

// Tries one block of an action (its conditions, then FireBlock): 1 when it fired.
using BlockFirer = std::function<int(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                                     int runType, const SActionLine* query, int mask)>;

// What a runner brings to the shared rules: its running-action stack and recursion test, how it
// carries out a line (its delay drawn afresh), how it reports a name already running, how it tries a
// block and a Ref block, and its hook for the end of a run (0 refuses).
struct SActionRunner
{
    std::vector<std::wstring>& running;
    std::function<bool(const wchar_t* name)> isRunning;
    LineRunner runLine;
    std::function<void(const wchar_t* name)> reportRecursion;
    BlockFirer fireBlock;
    // While the action's Ref is above 1.
    BlockFirer fireRefBlock;
    std::function<int(const wchar_t* name, int runType)> hook;
    // A region scan asks; a runner whose hook must not see it says false.
    bool hookInRegionScan = true;
};

// A run of a name already running is refused (true), reported unless in a flush. Queries are no runs.
bool RefusesRecursion(const wchar_t* name, int runType, const SActionLine* query,
                      const SActionRunner& runner);
// An action nobody holds: a line query says no, a region scan goes on (1) unless the hook sees it,
// anything else reaches the hook.
int RunUnknownAction(const wchar_t* name, int runType, const SActionLine* query, const SActionRunner& runner);

// A block whose conditions hold: its Ret into result, then its lines from copies under subName (in a
// query nothing runs; with a query line, result says whether the block holds it). A block already
// running is refused, reported unless in a flush; resultWhenRunning false leaves result alone then.
// Answers 1: no later block is tried.
int FireBlock(const SActionIf& block, const wchar_t* subName, int& result, int runType,
              const SActionLine* query, int mask, const SActionRunner& runner, bool resultWhenRunning = true);

// Tries the action's blocks in order, each under its block name, until fire answers 1; the result the
// fired block left, -1 when none fired.
int RunBlocks(const wchar_t* name, SAction& action, int runType, const SActionLine* query, int mask,
              const BlockFirer& fire);

// An action without a Ref countdown: the first block that fires answers; without one its own lines run
// (a line query asks whether it holds the line), then the hook, then Ret.
int RunPlainAction(const wchar_t* name, SAction& action, int runType, const SActionLine* query, int mask,
                   const SActionRunner& runner);

// Asks the runners a runner reaches first (a level's regions, an episode's scenes) in turn. Asking
// whether an action holds a line goes on past one that says no and answers yes at the first that says
// yes; any other run stops at one that refuses. 1 or 0 to stop with, -1 to go on. The caller hands a
// copy: a run may change the list it came from.
template <typename Sub>
int AskEach(const std::vector<Sub*>& runners, const wchar_t* name, int runType, const SActionLine* query,
            int mask)
{
    const bool lineQuery = query && runType == ACTION_RUN_QUERY;
    for (Sub* runner : runners)
    {
        if (!runner)
            continue;
        const int r = runner->RunAction(name, runType, query, mask);
        if (lineQuery && r != 0)
            return 1;
        if (!lineQuery && r == 0)
            return 0;
    }
    return -1;
}

// Holds a line back for its delay.
void QueueLine(std::vector<SPendingLine>& list, const SActionLine& line, int runType);

// The questions about scene objects a runner answers its own way; the task, item and cursor
// questions are the same for every runner.
struct SObjectQuestions
{
    std::function<bool()> triangleVisible;
    std::function<bool()> objectVisible;
    std::function<bool()> objectUpdate;
    std::function<int()> refCondition;
};
// 0 or 1. Negated kinds answer the opposite of their positive kind; unknown pairings hold. Task
// questions go to the episode (0 without one).
int EvaluateCondition(const SActionCondition& condition, CBaseEpisod* episode,
                      const SObjectQuestions& objects);

// RefQual and RefNoQual against the action's run counter; any other kind 0.
int CheckRefCondition(const SActionCondition& condition, const SAction& action);

// The walks hand over lines whose delay is set: the runner must not draw it again.
// Counts the list down by dt and runs the due lines, most overdue first; lines they queue inherit the
// overdue time and run in the same call when due. Lines may change the list while it is walked.
void TickPendingLines(std::vector<SPendingLine>& list, float dt, const LineRunner& run);
// Runs every line below 10000 s, smallest delay first, in Flush (FlushRepeat for a second Run Action
// of one name); the rest is dropped.
void FlushPendingLines(std::vector<SPendingLine>& list, const LineRunner& run);
} // namespace actionrun
