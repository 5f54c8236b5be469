// The episode's questions and changes of the live task state: a task opened, found or removed by a
// click or a line is written to the profile's task state and told to every scene of the episode, so
// a scene visited later shows it as the story left it.

#include "engine/base/StringUtil.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/GameLog.h"

namespace
{
SLogicInfo& TaskState()
{
    return mCurrentProfile.LogicInfo;
}

bool IsCamera(const std::wstring& target)
{
    return qelcore::StrICmpAscii(target, L"camera") == 0;
}
} // namespace

bool CBaseEpisod::IsSimpleVisible(const Text& prefix, const Text& name)
{
    const int state = TaskState().GetSimpleState(prefix, name);
    return state == 1 || state == 2;
}

bool CBaseEpisod::IsComplexVisible(const Text& prefix, const Text& name)
{
    const int state = TaskState().GetComplexState(prefix, name);
    return state == 1 || state == 2;
}

bool CBaseEpisod::IsSimpleOpen(const Text& prefix, const Text& name)
{
    return TaskState().GetSimpleState(prefix, name) == 1;
}

bool CBaseEpisod::IsComplexOpen(const Text& prefix, const Text& name)
{
    return TaskState().GetComplexState(prefix, name) == 1;
}

bool CBaseEpisod::IsSimpleDeleted(const Text& prefix, const Text& name)
{
    return TaskState().GetSimpleState(prefix, name) == 3;
}

bool CBaseEpisod::IsComplexDeleted(const Text& prefix, const Text& name)
{
    return TaskState().GetComplexState(prefix, name) == 3;
}

bool CBaseEpisod::CountRestKusEquals(const Text& prefix, const Text& name, int n)
{
    return IsComplexVisible(prefix, name) && TaskState().GetRestKusCount(prefix, name) == n;
}

void CBaseEpisod::OpenSimple(const Text& prefix, const Text& name, const Text& text, const Text& target,
                             int alwaysPick)
{
    TaskState().RemoveSimple(prefix, name);
    SSadanieSimple task;
    task.Name = name;
    task.State = 1;
    task.Text = text;
    TaskState().SetSimple(prefix, task);
    // A camera reveal belongs to the scene being played; the others only open the task.
    const bool cameraHere = IsCamera(target) && IsBackActive();
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (!back)
            continue;
        const std::wstring own = cameraHere && back != mBack ? std::wstring() : target;
        back->OpenSadanieSimple(prefix.c_str(), name.c_str(), own.c_str(), alwaysPick);
    }
}

void CBaseEpisod::AddComplexObject(const Text& prefix, const Text& name, const Text& text, const Text& target,
                                   int alwaysPick)
{
    if (!mLogic)
        return;
    TaskState().RemoveComplex(prefix, name);
    SSadanieComplex task;
    task.Name = name;
    task.State = 1;
    task.Added = 1;
    task.Text = text;
    const std::vector<CBaseLevel*> backs = mBacks;
    bool store = true;
    if (prefix == L"find")
    {
        const auto& items = mLogic->GetFindPredmets();
        const auto it = items.find(name);
        if (it == items.end())
        {
            GAME_LOG_ERROR(L"No find complex predmet %s", name.c_str());
            return;
        }
        const int count =
            it->second.Count > 0 ? it->second.Count : static_cast<int>(it->second.Kusoks.size());
        for (int num = 1; num <= count; ++num)
        {
            SSadanieKusok piece;
            piece.Num = num;
            piece.Active = 1;
            task.Kusoks.push_back(piece);
        }
    }
    else if (prefix == L"push" || prefix == L"hog")
    {
        for (CBaseLevel* back : backs)
        {
            if (back)
                back->CollectComplexPieces(prefix.c_str(), task);
        }
        if (task.Kusoks.empty())
        {
            GAME_LOG_ERROR(L"AddComplexObject. No find kuski sadanie %s %s", prefix.c_str(), name.c_str());
            return;
        }
    }
    else
        store = false;
    if (store)
        TaskState().SetComplex(prefix, task);
    const bool cameraHere = IsCamera(target) && (IsBackActive() || mMode == EPISOD_MODE_FADE_IN);
    for (CBaseLevel* back : backs)
    {
        if (!back)
            continue;
        const std::wstring own = cameraHere && back != mBack ? std::wstring() : target;
        back->OpenSadanieComplex(prefix.c_str(), name.c_str(), own.c_str(), alwaysPick);
    }
}

void CBaseEpisod::StorePredmetCount(const Text& name)
{
    if (!mLogic)
        return;
    const auto& items = mLogic->GetPushPredmets();
    const auto it = items.find(name);
    if (it != items.end())
        mCurrentProfile.AddPredmet(name, it->second.Count);
}

void CBaseEpisod::AddPredmet(const Text& name, const Text& target)
{
    StorePredmetCount(name);
    if (qelcore::StrICmpAscii(target, L"predmet_menu") == 0)
    {
        if ((mMode == EPISOD_MODE_FADE_IN || IsBackActive()) && mBack)
            mBack->QueueItemWindow(name.c_str());
    }
    // Any other target goes to the panel's item strip, which comes with the panel.
}

void CBaseEpisod::DeleteSimple(const Text& prefix, const Text& name)
{
    mChanged = 1;
    TaskState().SetSimpleState(prefix, name, 3);
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->DeleteSadanieSimple(prefix.c_str(), name.c_str());
    }
}

void CBaseEpisod::DeleteComplex(const Text& prefix, const Text& name)
{
    mChanged = 1;
    TaskState().RemoveComplex(prefix, name);
    SSadanieComplex task;
    task.Name = name;
    task.State = 3;
    TaskState().SetComplex(prefix, task);
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->DeleteSadanieComplex(prefix.c_str(), name.c_str());
    }
}

void CBaseEpisod::MarkSimpleDeleted(const std::wstring& prefix, const std::wstring& name)
{
    mChanged = 1;
    TaskState().SetSimpleState(prefix, name, 3);
}

bool CBaseEpisod::OnFoundObject(const std::wstring& prefix, const std::wstring& name, int piece,
                                qelgame::CBaseGeometryObject*)
{
    mChanged = 1;
    // A hidden-object piece is recorded only once the panel's word list has taken it off, which
    // comes with the panel.
    if (prefix == L"hog")
        return false;
    TaskState().RemoveKusok(prefix, name, piece);
    if (TaskState().IsComplexCollected(prefix, name))
        TaskState().SetComplexState(prefix, name, 3);
    return true;
}

int CBaseEpisod::RunBackAction(const Text& back, const Text& region, const Text& name, int runType,
                               const SActionLine* query, int mask)
{
    if (back.empty())
        return RunAction(name.c_str(), runType, query, mask);
    CBaseLevel* scene = FindBack(back);
    return scene ? scene->RunActionInRegion(region.c_str(), name.c_str(), runType, query, mask) : 0;
}
