/*
 * Runs scripted actions made of conditional blocks, plain lines and a hook, and keeps lines that
 * wait for their delay. RunPlainAction tries the blocks first and turns to the action's own lines
 * and hook only when no block gave a result. The runner's callbacks carry out the lines, and its
 * shared stack of running names is how a nested call to the same name is recognised. Query runs
 * execute no lines. TickPendingLines runs queued lines as their delays elapse; FlushPendingLines
 * runs them at once and leaves the list empty.
 */
#include "src/scenes/ActionRunSupport.h"

#include "engine/base/StringUtil.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/Action.h"
#include "src/playerdata/UserProfile.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace actionrun
{
namespace
{
// Delays at or above this are never due: a flush drops them.
constexpr float kFlushDelayLimit = 10000.0f;

// What the result of RunBlocks answers for the action: in a line query whether the block holds the
// line, else 0 for a block that returns 0 and 1 for any other; -1 when no block fired.
int BlockAnswer(int result, bool lineQuery)
{
    if (result == -1)
        return -1;
    if (lineQuery)
        return result == 1 ? 1 : 0;
    return result == 0 ? 0 : 1;
}
} // namespace

bool IsFlushRun(int runType)
{
    return runType == ACTION_RUN_FLUSH || runType == ACTION_RUN_FLUSH_REPEAT;
}

float LineVolume(const SActionLine& line)
{
    // par_i1 is a percentage: 50 gives 0.5, while 0 or less means full volume.
    return line.par_i1 > 0 ? static_cast<float>(line.par_i1) / 100.0f : 1.0f;
}

bool AnyLineMatches(const std::vector<SActionLine>& lines, const SActionLine& query, int mask)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const SActionLine& line)
                       { return line.Match(query, static_cast<std::uint32_t>(mask)); });
}

std::wstring BlockName(const wchar_t* action, std::size_t block)
{
    // Numbers start at 1 and stop at 15: the first block of "A" is "A_if1", and every block from
    // index 14 on shares "A_if15", so those count as the same running name.
    return std::wstring(action ? action : L"") + L"_if" +
           std::to_wstring(std::min<std::size_t>(block + 1, 15));
}

CRunningName::CRunningName(std::vector<std::wstring>& stack, const wchar_t* name) : mStack(stack)
{
    // The name stays on the stack for the guard's lifetime, which covers early returns too. The
    // destructor pops whatever is last, so guards must end in the reverse order of their creation,
    // and the stack must outlive them.
    mStack.emplace_back(name);
}

CRunningName::~CRunningName()
{
    mStack.pop_back();
}

bool RefusesRecursion(const wchar_t* name, int runType, const SActionLine* query, const SActionRunner& runner)
{
    // Queries pass even for a name that is running. Of the refused runs, a flush is refused
    // silently and the others are reported.
    if (query || runType == ACTION_RUN_QUERY || !runner.isRunning(name))
        return false;
    if (!IsFlushRun(runType))
        runner.reportRecursion(name);
    return true;
}

int RunUnknownAction(const wchar_t* name, int runType, const SActionLine* query, const SActionRunner& runner)
{
    // There are no lines to search for an unknown action, so a line query finds nothing.
    if (query && runType == ACTION_RUN_QUERY)
        return 0;
    // With hookInRegionScan off, a region scan answers 1 without calling the hook.
    if (!runner.hookInRegionScan && runType == ACTION_RUN_REGION_SCAN)
        return 1;
    CRunningName running(runner.running, name);
    return runner.hook(name, runType);
}

int FireBlock(const SActionIf& block, const wchar_t* subName, int& result, int runType,
              const SActionLine* query, int mask, const SActionRunner& runner, bool resultWhenRunning)
{
    // A running block is not entered again, yet it still answers 1, which ends the search in
    // RunBlocks. If resultWhenRunning is off, result keeps the caller's value; the -1 that
    // RunBlocks starts with then reads as no block having fired.
    if (runner.isRunning(subName))
    {
        if (resultWhenRunning)
            result = block.Ret;
        if (!IsFlushRun(runType))
            runner.reportRecursion(subName);
        return 1;
    }
    // Read before the lines run, since they may change the block. A query run without a line keeps
    // this value, while a line query replaces it with whether the line was found.
    result = block.Ret;
    if (runType != ACTION_RUN_QUERY)
    {
        // The block's lines may change the action they belong to: run copies.
        std::vector<SActionLine> lines = block.Lines;
        CRunningName running(runner.running, subName);
        for (SActionLine& line : lines)
            runner.runLine(line, runType);
    }
    else if (query)
        result = AnyLineMatches(block.Lines, *query, mask) ? 1 : 0;
    return 1;
}

int RunBlocks(const wchar_t* name, SAction& action, int runType, const SActionLine* query, int mask,
              const BlockFirer& fire)
{
    // Stays -1 unless a firer sets it. The first block whose firer answers non-zero ends the
    // search, so the order of the blocks decides which one wins.
    int result = -1;
    for (std::size_t i = 0; i < action.Ifs.size(); ++i)
    {
        const std::wstring sub = BlockName(name, i);
        if (fire(action.Ifs[i], action, sub.c_str(), result, runType, query, mask))
            break;
    }
    return result;
}

int RunPlainAction(const wchar_t* name, SAction& action, int runType, const SActionLine* query, int mask,
                   const SActionRunner& runner)
{
    const bool lineQuery = query && runType == ACTION_RUN_QUERY;
    const int answer =
        BlockAnswer(RunBlocks(name, action, runType, query, mask, runner.fireBlock), lineQuery);
    // A block that gave a result replaces the action's own lines, its hook and its Ret.
    if (answer >= 0)
        return answer;

    if (lineQuery)
        return AnyLineMatches(action.Lines, *query, mask) ? 1 : 0;
    // A query run without a line skips the lines but still goes on to the hook below.
    if (runType != ACTION_RUN_QUERY)
    {
        CRunningName running(runner.running, name);
        for (SActionLine& line : action.Lines)
            runner.runLine(line, runType);
    }
    // Stands in for the hook's answer when a region scan skips it, so that action.Ret alone
    // decides. A hook that answers 0 overrules Ret.
    int hook = 1;
    if (runner.hookInRegionScan || runType != ACTION_RUN_REGION_SCAN)
    {
        CRunningName running(runner.running, name);
        hook = runner.hook(name, runType);
    }
    if (hook == 0)
        return 0;
    return action.Ret != 0 ? 1 : 0;
}

void QueueLine(std::vector<SPendingLine>& list, const SActionLine& line, int runType)
{
    SPendingLine pending;
    // The queue holds its own copy, so later changes to the caller's line do not reach it.
    pending.Line = std::make_shared<SActionLine>(line);
    pending.TimeLeft = line.delay;
    pending.RunType = runType;
    list.push_back(std::move(pending));
}

int CheckRefCondition(const SActionCondition& condition, const SAction& action)
{
    switch (condition.kind)
    {
    case EConditionName::RefQual:
        return action.Ref == condition.par_i1 ? 1 : 0;
    case EConditionName::RefNoQual:
        return action.Ref != condition.par_i1 ? 1 : 0;
    default:
        return 0;
    }
}

int EvaluateCondition(const SActionCondition& condition, CBaseEpisod* episode,
                      const SObjectQuestions& objects)
{
    using T = EConditionType;
    const T object = condition.object;
    const std::wstring& p1 = condition.par1;
    const std::wstring& p2 = condition.par2;
    const bool isTask = object == T::Sadanie_simple || object == T::Sadanie_complex;
    const bool simple = object == T::Sadanie_simple;

    // The positive question of a kind; known false for a pairing the kind does not know.
    auto visible = [&]() -> bool
    {
        switch (object)
        {
        case T::ObjTri:
            return objects.triangleVisible && objects.triangleVisible();
        case T::Obj:
            return objects.objectVisible && objects.objectVisible();
        case T::Sadanie_simple:
            // Without an episode the positive question is false, so Visible fails and NoVisible
            // holds; a missing object callback works the same way.
            return episode && episode->IsSimpleVisible(p1, p2);
        case T::Sadanie_complex:
            return episode && episode->IsComplexVisible(p1, p2);
        default:
            return true;
        }
    };
    auto open = [&]() -> bool
    {
        if (!isTask)
            return true;
        return episode && (simple ? episode->IsSimpleOpen(p1, p2) : episode->IsComplexOpen(p1, p2));
    };
    auto deleted = [&]() -> bool
    {
        if (!isTask)
            return true;
        return episode && (simple ? episode->IsSimpleDeleted(p1, p2) : episode->IsComplexDeleted(p1, p2));
    };
    auto exists = [&]() -> bool { return object != T::Predmet || mCurrentProfile.HasPredmet(p1); };
    auto updated = [&]() -> bool
    {
        if (object != T::Obj)
            return true;
        return objects.objectUpdate && objects.objectUpdate();
    };
    // An unknown pairing holds, and so does its negation.
    auto negated = [](bool known, bool answer) { return known ? !answer : true; };
    // The kinds visible() can really answer. For any other kind both Visible and NoVisible give 1,
    // because negated ignores the answer when the pairing is not known.
    const bool objectKind = object == T::ObjTri || object == T::Obj || isTask;

    switch (condition.kind)
    {
    case EConditionName::Visible:
        return visible() ? 1 : 0;
    case EConditionName::NoVisible:
        return negated(objectKind, visible()) ? 1 : 0;
    case EConditionName::Open:
        return open() ? 1 : 0;
    case EConditionName::NoOpen:
        return negated(isTask, open()) ? 1 : 0;
    case EConditionName::Delete:
        return deleted() ? 1 : 0;
    case EConditionName::NoDelete:
        return negated(isTask, deleted()) ? 1 : 0;
    case EConditionName::Exist:
        return exists() ? 1 : 0;
    case EConditionName::NoExist:
        return negated(object == T::Predmet, exists()) ? 1 : 0;
    case EConditionName::CountRestKus:
        if (object != T::Sadanie_complex)
            return 1;
        return (episode && episode->CountRestKusEquals(p1, p2, condition.par_i1)) ? 1 : 0;
    case EConditionName::Cursor:
        if (object != T::Predmet || !mGamePanel)
            return 1;
        // A name asks for that item in the hand; an empty name or "Empty", in any case, asks for
        // an empty hand.
        if (!p1.empty() && qelcore::StrICmpAscii(p1, L"Empty") != 0)
            return mGamePanel->IsPredmetInHand(p1) ? 1 : 0;
        return mGamePanel->IsHandEmpty() ? 1 : 0;
    case EConditionName::Update:
        return updated() ? 1 : 0;
    case EConditionName::NoUpdate:
        return negated(object == T::Obj, updated()) ? 1 : 0;
    case EConditionName::RefQual:
    case EConditionName::RefNoQual:
        // Without the callback both Ref conditions fail, unlike unknown pairings, which hold.
        return objects.refCondition ? objects.refCondition() : 0;
    default:
        return 1;
    }
}

void TickPendingLines(std::vector<SPendingLine>& list, float dt, const LineRunner& run)
{
    float step = dt;
    // A loop, not recursion: lines that run may queue lines that are already due.
    for (;;)
    {
        // Detach the due lines, the most overdue first (equal delays keep their order).
        std::vector<SPendingLine> due;
        for (std::size_t i = 0; i < list.size();)
        {
            list[i].TimeLeft -= step;
            if (list[i].TimeLeft > 0.0f)
            {
                ++i;
                continue;
            }
            SPendingLine line = std::move(list[i]);
            // Erasing moves the next line to index i, so i advances only past lines that are kept.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // TimeLeft is zero or negative here, and the smallest goes first: delays 0.1 and 0.05
            // after a step of 0.2 leave -0.1 and -0.15, so the second line runs first.
            auto at = std::upper_bound(due.begin(), due.end(), line.TimeLeft,
                                       [](float t, const SPendingLine& other) { return t < other.TimeLeft; });
            due.insert(at, std::move(line));
        }
        if (due.empty())
            return;

        bool appended = false;
        for (SPendingLine& pending : due)
        {
            if (!pending.Line)
                continue;
            // A copy, so the changed delay does not reach the shared line.
            SActionLine line = *pending.Line;
            // The line keeps its overdue delay, so it is not held back again.
            line.delay = pending.TimeLeft;
            const std::size_t before = list.size();
            run(line, ACTION_RUN_NORMAL);
            // What this line queued sits at the end; an action may also have emptied the list.
            const std::size_t after = list.size();
            for (std::size_t i = before; i < after; ++i)
                list[i].TimeLeft += pending.TimeLeft;
            if (after > before)
                appended = true;
        }
        if (!appended)
            return;
        step = 0.0f;
    }
}

void FlushPendingLines(std::vector<SPendingLine>& list, const LineRunner& run)
{
    // Actions already started in this flush. A later line that runs the same one goes out as
    // ACTION_RUN_FLUSH_REPEAT, so the runner can tell the repeat from the first run.
    std::vector<std::wstring> actionsRun;
    for (;;)
    {
        // Scan afresh each time: the last line may have changed the list.
        std::size_t best = list.size();
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const float t = list[i].TimeLeft;
            // list.size() stands for nothing found yet. The strict comparison keeps the earlier of
            // two equal delays, so they run in the order they were queued.
            if (t < kFlushDelayLimit && (best == list.size() || t < list[best].TimeLeft))
                best = i;
        }
        if (best == list.size())
            break;
        // Taken out before it runs, so the next scan cannot find it again and changes to the list
        // cannot touch it.
        SPendingLine pending = std::move(list[best]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(best));
        if (!pending.Line)
            continue;
        SActionLine line = *pending.Line;
        // Zeroed on the copy, so the line is handed over with no delay or duration left to wait
        // for.
        line.delay = 0.0f;
        line.time = 0.0f;
        line.time2 = 0.0f;

        int runType = ACTION_RUN_FLUSH;
        if (line.verb == EActionName::Run &&
            (line.object == EActionType::Action || line.object == EActionType::ActionE))
        {
            if (std::find(actionsRun.begin(), actionsRun.end(), line.par1) != actionsRun.end())
                runType = ACTION_RUN_FLUSH_REPEAT;
            else
                actionsRun.push_back(line.par1);
        }
        run(line, runType);
    }
    // Drops the lines at or above the limit, which the scan passed over.
    list.clear();
}
} // namespace actionrun
