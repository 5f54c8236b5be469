// The action runner of a scene: lookup, conditional blocks, the run counter Ref, the recursion guard,
// questions asked of an action without running it, and the delayed lines.
//
// Lines may change the task state the running action lives in (and the delayed list being walked),
// so an action's lines run from a copy, its Ref is written through a fresh lookup afterwards, and the
// delayed list is walked by index with re-checks. The rules every runner shares (block names, the
// condition rules, the delayed-line walks) are in ActionRunSupport; the scene adds its object questions.

#include "src/logic/BaseEpisod.h"
#include "src/playerdata/Action.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/ActionRunSupport.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/GameLog.h"

#include <string>
#include <vector>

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
    const actionrun::SActionRunner runner = Runner();
    if (actionrun::RefusesRecursion(name, runType, query, runner))
        return 0;

    SAction* found = nullptr;
    if (!FindAction(name, found) || !found)
        return actionrun::RunUnknownAction(name, runType, query, runner);

    // The lines may replace or change the task state that holds the action: work on a copy.
    SAction action = *found;
    found = nullptr;

    if (action.Ref > 1)
    {
        const int result = actionrun::RunBlocks(name, action, runType, query, mask, runner.fireRefBlock);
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

    return actionrun::RunPlainAction(name, action, runType, query, mask, runner);
}

int CBaseBack::RunActionIf(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                           int runType, const SActionLine* query, int mask)
{
    for (const SActionCondition& condition : block.Conditions)
    {
        if (!CheckCondition(condition, action))
            return 0;
    }
    return actionrun::FireBlock(block, subName, result, runType, query, mask, Runner());
}

int CBaseBack::RunActionIfRef(SActionIf& block, SAction& action, const wchar_t* subName, int& result,
                              int runType, const SActionLine* query, int mask)
{
    for (const SActionCondition& condition : block.Conditions)
    {
        if (!CheckRefCondition(condition, action))
            return 0;
    }
    // A Ref block already running leaves the result as it was.
    return actionrun::FireBlock(block, subName, result, runType, query, mask, Runner(), false);
}

actionrun::SActionRunner CBaseBack::Runner()
{
    return {mRunningActions,
            [this](const wchar_t* name) { return IsActionRunning(name); },
            [this](SActionLine& line, int runType) { ExecuteActionLine(line, runType, 1); },
            [this](const wchar_t* name)
            { GAME_LOG_ERROR(L"Recursive action. BackName = %s ActionName = %s", GetName(), name); },
            [this](SActionIf& block, SAction& action, const wchar_t* sub, int& result, int runType,
                   const SActionLine* query, int mask)
            { return RunActionIf(block, action, sub, result, runType, query, mask); },
            [this](SActionIf& block, SAction& action, const wchar_t* sub, int& result, int runType,
                   const SActionLine* query, int mask)
            { return RunActionIfRef(block, action, sub, result, runType, query, mask); },
            [this](const wchar_t* name, int runType) { return OnAction(name, runType); },
            false};
}

int CBaseBack::CheckRefCondition(const SActionCondition& condition, const SAction& action)
{
    return actionrun::CheckRefCondition(condition, action);
}

int CBaseBack::CheckCondition(const SActionCondition& condition, const SAction& action)
{
    // Object questions name a scene in par2 (asked of the episode), a region of this scene in par3,
    // or this scene.
    const std::wstring& back = condition.par2;
    const std::wstring& region = condition.par3;
    const std::wstring& name = condition.par1;
    CBaseEpisod* episode = mEpisode;
    actionrun::SObjectQuestions objects;
    objects.triangleVisible = [&]() -> bool
    {
        if (!back.empty())
            return episode && episode->IsTriangleVisible(back, region, name);
        if (!region.empty())
            return IsVisibleObjTriInRegion(region.c_str(), name.c_str());
        return IsVisibleObjTri(name.c_str());
    };
    objects.objectVisible = [&]() -> bool
    {
        if (!back.empty())
            return episode && episode->IsObjectVisible(back, region, name);
        if (!region.empty())
            return IsVisibleObjInRegion(region.c_str(), name.c_str());
        return IsVisibleObj(name.c_str());
    };
    objects.objectUpdate = [&]() -> bool
    {
        if (!back.empty())
            return episode && episode->IsObjectUpdate(back, region, name);
        if (!region.empty())
            return IsUpdateObjInRegion(region.c_str(), name.c_str());
        return IsUpdateObj(name.c_str());
    };
    objects.refCondition = [&] { return CheckRefCondition(condition, action); };
    return actionrun::EvaluateCondition(condition, episode, objects);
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
    actionrun::TickPendingLines(
        mPendingLines, dt, [this](SActionLine& line, int runType) { ExecuteActionLine(line, runType, 0); });
}

void CBaseBack::FlushPendingLines()
{
    actionrun::FlushPendingLines(mPendingLines, [this](SActionLine& line, int runType)
                                 { ExecuteActionLine(line, runType, 0); });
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
