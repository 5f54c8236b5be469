// The action runner of a scene: lookup, conditional blocks, the run counter Ref, the recursion guard,
// questions asked of an action without running it, and the delayed lines.
//
// Lines may change the task state the running action lives in (and the delayed list being walked),
// so an action's lines run from a copy, its Ref is written through a fresh lookup afterwards, and the
// delayed list is walked by index with re-checks.

#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/Action.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace
{
// Delays at or above this are never due: a flush drops them.
constexpr float kFlushDelayLimit = 10000.0f;

// Pushes a running-action name for the life of the object, so every path pops it.
class CRunningName
{
public:
    CRunningName(std::vector<std::wstring>& stack, const wchar_t* name) : mStack(stack)
    {
        mStack.emplace_back(name);
    }
    ~CRunningName() { mStack.pop_back(); }
    CRunningName(const CRunningName&) = delete;
    CRunningName& operator=(const CRunningName&) = delete;

private:
    std::vector<std::wstring>& mStack;
};

bool IsFlush(int runType)
{
    return runType == ACTION_RUN_FLUSH || runType == ACTION_RUN_FLUSH_REPEAT;
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    const std::wstring other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

bool AnyLineMatches(const std::vector<SActionLine>& lines, const SActionLine& query, int mask)
{
    for (const SActionLine& line : lines)
    {
        if (line.Match(query, static_cast<std::uint32_t>(mask)))
            return true;
    }
    return false;
}
} // namespace

std::wstring CBaseBack::ActionBlockName(const wchar_t* action, std::size_t block)
{
    return std::wstring(action ? action : L"") + L"_if" +
           std::to_wstring(std::min<std::size_t>(block + 1, 15));
}

int CBaseBack::RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    return RunActionE(name, runType, query, mask);
}

int CBaseBack::RunActionInRegion(const wchar_t* region, const wchar_t* name, int runType,
                                 const SActionLine* query, int mask)
{
    return mParentBack ? mParentBack->RunActionInRegion(region, name, runType, query, mask) : 0;
}

int CBaseBack::RunActionEInRegion(const wchar_t* region, const wchar_t* name, int runType,
                                  const SActionLine* query, int mask)
{
    return mParentBack ? mParentBack->RunActionEInRegion(region, name, runType, query, mask) : 0;
}

int CBaseBack::RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    if (!name)
        return 0;
    const bool lineQuery = query && runType == ACTION_RUN_QUERY;
    if (!query && runType != ACTION_RUN_QUERY && IsActionRunning(name))
    {
        if (!IsFlush(runType))
            GAME_LOG_ERROR(L"Recursive action. BackName = %s ActionName = %s", GetName(), name);
        return 0;
    }

    SAction* found = nullptr;
    if (!FindAction(name, found) || !found)
    {
        if (lineQuery)
            return 0;
        if (runType == ACTION_RUN_REGION_SCAN)
            return 1;
        CRunningName running(mRunningActions, name);
        return OnAction(name, runType);
    }

    // The lines may replace or change the task state that holds the action: work on a copy.
    SAction action = *found;
    found = nullptr;

    if (action.Ref > 1)
    {
        int result = -1;
        for (std::size_t i = 0; i < action.Ifs.size(); ++i)
        {
            const std::wstring sub = ActionBlockName(name, i);
            if (RunActionIfRef(action.Ifs[i], action, sub.c_str(), result, runType, query, mask))
                break;
        }
        if (runType == ACTION_RUN_QUERY)
            return (lineQuery && result == 1) ? 1 : 0;
        // Scanning for regions asks; it is no run and must not count one.
        if (runType != ACTION_RUN_REGION_SCAN)
        {
            SAction* live = nullptr;
            if (FindAction(name, live) && live && live->Ref > 1)
                --live->Ref;
        }
        return 0;
    }

    int result = -1;
    for (std::size_t i = 0; i < action.Ifs.size(); ++i)
    {
        const std::wstring sub = ActionBlockName(name, i);
        if (RunActionIf(action.Ifs[i], action, sub.c_str(), result, runType, query, mask))
            break;
    }
    if (lineQuery && result != -1)
        return result == 1 ? 1 : 0;
    if (result == 0)
        return 0;
    if (result != -1)
        return 1;

    if (lineQuery)
        return AnyLineMatches(action.Lines, *query, mask) ? 1 : 0;
    if (runType != ACTION_RUN_QUERY)
    {
        CRunningName running(mRunningActions, name);
        for (SActionLine& line : action.Lines)
            ExecuteActionLine(line, runType, 1);
    }
    int hook = 1;
    if (runType != ACTION_RUN_REGION_SCAN)
    {
        CRunningName running(mRunningActions, name);
        hook = OnAction(name, runType);
    }
    if (hook == 0)
        return 0;
    return action.Ret != 0 ? 1 : 0;
}

int CBaseBack::RunActionIf(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                           int runType, const SActionLine* query, int mask)
{
    for (const SActionCondition& condition : block.Conditions)
    {
        if (!CheckCondition(condition, action))
            return 0;
    }
    result = block.Ret;
    if (IsActionRunning(subName))
    {
        if (!IsFlush(runType))
            GAME_LOG_ERROR(L"Recursive action. BackName = %s ActionName = %s", GetName(), subName);
        return 1;
    }
    if (runType != ACTION_RUN_QUERY)
    {
        // The block's lines may change the action they belong to: run copies.
        std::vector<SActionLine> lines = block.Lines;
        CRunningName running(mRunningActions, subName);
        for (SActionLine& line : lines)
            ExecuteActionLine(line, runType, 1);
    }
    else if (query)
        result = AnyLineMatches(block.Lines, *query, mask) ? 1 : 0;
    return 1;
}

int CBaseBack::RunActionIfRef(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                              int runType, const SActionLine* query, int mask)
{
    for (const SActionCondition& condition : block.Conditions)
    {
        if (!CheckRefCondition(condition, action))
            return 0;
    }
    if (IsActionRunning(subName))
    {
        if (!IsFlush(runType))
            GAME_LOG_ERROR(L"Recursive action. BackName = %s ActionName = %s", GetName(), subName);
        return 1;
    }
    result = block.Ret;
    if (runType != ACTION_RUN_QUERY)
    {
        std::vector<SActionLine> lines = block.Lines;
        CRunningName running(mRunningActions, subName);
        for (SActionLine& line : lines)
            ExecuteActionLine(line, runType, 1);
    }
    else if (query)
        result = AnyLineMatches(block.Lines, *query, mask) ? 1 : 0;
    return 1;
}

int CBaseBack::CheckRefCondition(const SActionCondition& condition, const SAction& action)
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

int CBaseBack::CheckCondition(const SActionCondition& condition, const SAction& action)
{
    const std::wstring& back = condition.par2;
    const std::wstring& region = condition.par3;
    const std::wstring& name = condition.par1;
    CBaseEpisod* episode = mEpisode;

    // The positive question of a kind; negated kinds answer its opposite.
    auto visible = [&]() -> bool
    {
        switch (condition.object)
        {
        case EConditionType::ObjTri:
            if (!back.empty())
                return episode && episode->IsTriangleVisible(back, region, name);
            if (!region.empty())
                return IsVisibleObjTriInRegion(region.c_str(), name.c_str());
            return IsVisibleObjTri(name.c_str());
        case EConditionType::Obj:
            if (!back.empty())
                return episode && episode->IsObjectVisible(back, region, name);
            if (!region.empty())
                return IsVisibleObjInRegion(region.c_str(), name.c_str());
            return IsVisibleObj(name.c_str());
        case EConditionType::Sadanie_simple:
            return episode && episode->IsSimpleVisible(condition.par1, condition.par2);
        case EConditionType::Sadanie_complex:
            return episode && episode->IsComplexVisible(condition.par1, condition.par2);
        default:
            return true;
        }
    };
    auto open = [&]() -> bool
    {
        if (condition.object == EConditionType::Sadanie_simple)
            return episode && episode->IsSimpleOpen(condition.par1, condition.par2);
        if (condition.object == EConditionType::Sadanie_complex)
            return episode && episode->IsComplexOpen(condition.par1, condition.par2);
        return true;
    };
    auto deleted = [&]() -> bool
    {
        if (condition.object == EConditionType::Sadanie_simple)
            return episode && episode->IsSimpleDeleted(condition.par1, condition.par2);
        if (condition.object == EConditionType::Sadanie_complex)
            return episode && episode->IsComplexDeleted(condition.par1, condition.par2);
        return true;
    };
    auto exists = [&]() -> bool
    {
        if (condition.object == EConditionType::Predmet)
            return mCurrentProfile.HasPredmet(condition.par1);
        return true;
    };
    auto updated = [&]() -> bool
    {
        if (condition.object != EConditionType::Obj)
            return true;
        if (!back.empty())
            return episode && episode->IsObjectUpdate(back, region, name);
        if (!region.empty())
            return IsUpdateObjInRegion(region.c_str(), name.c_str());
        return IsUpdateObj(name.c_str());
    };
    // An unknown pairing holds, and so does its negation.
    auto negated = [&](bool known, bool answer) { return known ? !answer : true; };
    const bool objectKind = condition.object == EConditionType::ObjTri ||
                            condition.object == EConditionType::Obj ||
                            condition.object == EConditionType::Sadanie_simple ||
                            condition.object == EConditionType::Sadanie_complex;
    const bool taskKind = condition.object == EConditionType::Sadanie_simple ||
                          condition.object == EConditionType::Sadanie_complex;

    switch (condition.kind)
    {
    case EConditionName::Visible:
        return visible() ? 1 : 0;
    case EConditionName::NoVisible:
        return negated(objectKind, visible()) ? 1 : 0;
    case EConditionName::Open:
        return open() ? 1 : 0;
    case EConditionName::NoOpen:
        return negated(taskKind, open()) ? 1 : 0;
    case EConditionName::Delete:
        return deleted() ? 1 : 0;
    case EConditionName::NoDelete:
        return negated(taskKind, deleted()) ? 1 : 0;
    case EConditionName::Exist:
        return exists() ? 1 : 0;
    case EConditionName::NoExist:
        return negated(condition.object == EConditionType::Predmet, exists()) ? 1 : 0;
    case EConditionName::CountRestKus:
        if (condition.object != EConditionType::Sadanie_complex)
            return 1;
        return (episode && episode->CountRestKusEquals(condition.par1, condition.par2, condition.par_i1)) ? 1
                                                                                                          : 0;
    case EConditionName::Cursor:
        if (condition.object != EConditionType::Predmet || !mGamePanel)
            return 1;
        if (!condition.par1.empty() && !EqualsNoCase(condition.par1, L"Empty"))
            return mGamePanel->IsPredmetInHand(condition.par1) ? 1 : 0;
        return mGamePanel->IsHandEmpty() ? 1 : 0;
    case EConditionName::Update:
        return updated() ? 1 : 0;
    case EConditionName::NoUpdate:
        return negated(condition.object == EConditionType::Obj, updated()) ? 1 : 0;
    case EConditionName::RefQual:
    case EConditionName::RefNoQual:
        return CheckRefCondition(condition, action);
    default:
        return 1;
    }
}

int CBaseBack::OnAction(const wchar_t*, int)
{
    return 1;
}

bool CBaseBack::FindAction(const wchar_t*, SAction*&)
{
    return false;
}

// ---- Delayed lines ----

void CBaseBack::UpdatePendingLines(float dt)
{
    float step = dt;
    // A loop, not recursion: lines that run may queue lines that are already due.
    for (;;)
    {
        // Detach the due lines, the most overdue first (equal delays keep their order).
        std::vector<SPendingLine> due;
        for (std::size_t i = 0; i < mPendingLines.size();)
        {
            mPendingLines[i].TimeLeft -= step;
            if (mPendingLines[i].TimeLeft > 0.0f)
            {
                ++i;
                continue;
            }
            SPendingLine line = std::move(mPendingLines[i]);
            mPendingLines.erase(mPendingLines.begin() + static_cast<std::ptrdiff_t>(i));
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
            SActionLine line = *pending.Line;
            // The line keeps its overdue delay, so it is not held back again.
            line.delay = pending.TimeLeft;
            const std::size_t before = mPendingLines.size();
            ExecuteActionLine(line, ACTION_RUN_NORMAL, 0);
            // What this line queued sits at the end; an action may also have emptied the list.
            const std::size_t after = mPendingLines.size();
            for (std::size_t i = before; i < after; ++i)
                mPendingLines[i].TimeLeft += pending.TimeLeft;
            if (after > before)
                appended = true;
        }
        if (!appended)
            return;
        step = 0.0f;
    }
}

void CBaseBack::FlushPendingLines()
{
    std::vector<std::wstring> actionsRun;
    for (;;)
    {
        // Scan afresh each time: the last line may have changed the list.
        std::size_t best = mPendingLines.size();
        for (std::size_t i = 0; i < mPendingLines.size(); ++i)
        {
            const float t = mPendingLines[i].TimeLeft;
            if (t < kFlushDelayLimit && (best == mPendingLines.size() || t < mPendingLines[best].TimeLeft))
                best = i;
        }
        if (best == mPendingLines.size())
            break;
        SPendingLine pending = std::move(mPendingLines[best]);
        mPendingLines.erase(mPendingLines.begin() + static_cast<std::ptrdiff_t>(best));
        if (!pending.Line)
            continue;
        SActionLine line = *pending.Line;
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
        ExecuteActionLine(line, runType, 0);
    }
    mPendingLines.clear();
}

bool CBaseBack::IsPendingEmpty()
{
    return mPendingLines.empty();
}

// ---- Story-facing operations ----

void CBaseBack::OnCalculateStepPassed(const wchar_t*)
{
    mCurrentProfile.RemoveBackSaveInfo(GetName());
}

void CBaseBack::OnCalculateStepUndone(const wchar_t*)
{
    mCurrentProfile.RemoveBackSaveInfo(GetName());
}

bool CBaseBack::HasComplexWithRegions(const wchar_t* prefix, const wchar_t* name)
{
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    if (!FindComplexByName(prefix, name, group, record) || !record)
        return false;
    for (const SKusokInfo& piece : record->Kusok)
    {
        if (IsEntryIndex(piece.ind) && mObjects[static_cast<std::size_t>(piece.ind)].PickState == 1)
            return true;
    }
    return false;
}

bool CBaseBack::AddHintCandidate(const wchar_t*, const wchar_t*, std::vector<int>& list, int index)
{
    list.push_back(index);
    return true;
}
