// Path groups at run time. A started group either runs freely or waits for a PathObject event of the
// queue, so the story waits for it. End actions are script actions: they may start, restart or stop
// groups and pop events, so every record is taken off its list before its action runs, walks go by
// index, and the event is popped only after the walk.

#include "engine/objects/BaseGeometryObject.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/GameLog.h"

#include <string>
#include <vector>

// Moves scene entries along named path groups, keeping one record in mRunningPaths for a group
// that is under way. A start by name either binds and starts the group at once or leaves a request
// in mQueuedPaths, which StartPathEvent later turns into a queued run. UpdatePathObjects advances
// the runs until they end by themselves, while StopPathObject and FinishPathObjects end one early;
// all three apply the items' end settings before the end action runs. Records hold a group index,
// not a pointer, so the index is checked against mPathObjects before it is used.
bool CBaseBack::IsPathGroup(int group) const
{
    return group >= 0 && group < static_cast<int>(mPathObjects.size());
}

// The entries get their start state and are bound first, and the path starts last, so it starts
// with the objects just added.
void CBaseBack::ApplyPathStart(int group)
{
    if (!IsPathGroup(group))
        return;
    SPathObject& path = mPathObjects[static_cast<std::size_t>(group)];
    // Bound again to the entries' objects of now: reloads replace them.
    path.Path.ClearObjects();
    for (const SPathObjectItem& item : path.Objects)
    {
        if (!IsEntryIndex(item.Index))
            continue;
        SBackObject& entry = mObjects[static_cast<std::size_t>(item.Index)];
        // Only 0 and 1 are orders here; another value, such as -1, leaves the entry as it is.
        // StartSmooth and the two end fields follow the same rule.
        if (item.StartVisible == 0 || item.StartVisible == 1)
        {
            entry.Visible = item.StartVisible;
            SetObjectVisible(item.Index, item.StartVisible);
        }
        if (item.StartSmooth == 0 || item.StartSmooth == 1)
            SetEntryRender2D(item.Index, item.StartSmooth);
        if (item.LoadTransf == 1 && entry.RenderObject && !entry.FormOwned)
        {
            entry.RenderObject->LoadTransformForMesh();
            entry.RenderObject->SetWorldMatrix3D(mBackMatrix);
        }
        if (entry.RenderObject)
            path.Path.AddObject(item.PathName.c_str(), entry.RenderObject);
    }
    path.Path.Start();
}

void CBaseBack::ApplyPathEnd(int group)
{
    if (!IsPathGroup(group))
        return;
    const SPathObject& path = mPathObjects[static_cast<std::size_t>(group)];
    for (const SPathObjectItem& item : path.Objects)
    {
        if (!IsEntryIndex(item.Index))
            continue;
        if (item.EndVisible == 0 || item.EndVisible == 1)
        {
            mObjects[static_cast<std::size_t>(item.Index)].Visible = item.EndVisible;
            SetObjectVisible(item.Index, item.EndVisible);
        }
        if (item.EndSmooth == 0 || item.EndSmooth == 1)
            SetEntryRender2D(item.Index, item.EndSmooth);
        // Saves the position the object has when the run ends, so a caller that wants the path's
        // end must move it there before this call.
        if (item.SaveEndPos == 1)
            SaveObjectPosition(item.Index);
    }
}

int CBaseBack::StartPathObject(const wchar_t* name, const wchar_t* endAction, int queued)
{
    const std::wstring wanted = name ? name : L"";
    int group = -1;
    for (std::size_t i = 0; i < mPathObjects.size(); ++i)
    {
        if (mPathObjects[i].Name == wanted)
        {
            group = static_cast<int>(i);
            break;
        }
    }
    if (group < 0)
    {
        GAME_LOG_ERROR(L"StartPathObject: No find path object %s", wanted.c_str());
        return 0;
    }
    const std::wstring action = endAction ? endAction : L"";
    if (queued)
    {
        // The request is stored before its event is queued, so StartPathEvent finds it however
        // soon the event starts.
        mQueuedPaths.push_back({group, action, 0});
        QueueEvent(BACK_EVENT_PATH_OBJECT, 0);
        return 1;
    }
    for (SRunningPath& run : mRunningPaths)
    {
        // A group that already has a record reuses it, which keeps a free start from adding a
        // second run. Queued is left as it was, so a queued run restarted this way still holds its
        // event.
        if (run.Group != group)
            continue;
        // A restart: the run it replaces ends with its own action, at once.
        const std::wstring previous = run.EndAction;
        // The new action is stored before the old one runs. That old action may change
        // mRunningPaths and leave this reference dangling, so nothing touches the record after the
        // call.
        run.EndAction = action;
        ApplyPathStart(group);
        if (!previous.empty())
            RunAction(previous.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
        return 1;
    }
    ApplyPathStart(group);
    mRunningPaths.push_back({group, action, 0});
    return 1;
}

void CBaseBack::StartPathEvent(int flag)
{
    if (mQueuedPaths.empty())
    {
        PopEvent(flag);
        return;
    }
    // Requests are served in the order they were queued; the copy outlives the erase below.
    const SRunningPath request = mQueuedPaths.front();
    mQueuedPaths.erase(mQueuedPaths.begin());
    for (const SRunningPath& run : mRunningPaths)
    {
        // The group is already under way, so the request is dropped together with its end action,
        // and the event is popped so the queue does not wait for a run that was never added.
        if (run.Group == request.Group)
        {
            PopEvent(flag);
            return;
        }
    }
    ApplyPathStart(request.Group);
    mRunningPaths.push_back({request.Group, request.EndAction, 1});
}

int CBaseBack::StopPathObject(const wchar_t* name, int runEndAction)
{
    const std::wstring wanted = name ? name : L"";
    for (std::size_t i = 0; i < mRunningPaths.size(); ++i)
    {
        const SRunningPath run = mRunningPaths[i];
        // Queued runs are passed over, so a stop by name ends only a free run.
        if (run.Queued || !IsPathGroup(run.Group) ||
            mPathObjects[static_cast<std::size_t>(run.Group)].Name != wanted)
            continue;
        mRunningPaths.erase(mRunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
        ApplyPathEnd(run.Group);
        mPathObjects[static_cast<std::size_t>(run.Group)].Path.Stop();
        if (runEndAction && !run.EndAction.empty())
            RunAction(run.EndAction.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
        return 1;
    }
    return 0;
}

int CBaseBack::FinishPathObjects(int all)
{
    const bool pathEventInFront = GetFrontEvent() == BACK_EVENT_PATH_OBJECT;
    for (std::size_t i = 0; i < mRunningPaths.size(); ++i)
    {
        const SRunningPath run = mRunningPaths[i];
        if (!IsPathGroup(run.Group))
            continue;
        qelgame::CGroupPathObject& path = mPathObjects[static_cast<std::size_t>(run.Group)].Path;
        // With all set, queued runs and free runs that are not infinite qualify; otherwise only a
        // queued run whose event is in front. A free infinite run is skipped either way.
        const bool qualifies = all ? (run.Queued || !path.IsInfinity()) : (run.Queued && pathEventInFront);
        if (!qualifies)
            continue;
        // Jumping to the end comes before the end settings, so SaveEndPos stores the final
        // position.
        if (path.IsRunning())
            path.GoToEnd();
        ApplyPathEnd(run.Group);
        mRunningPaths.erase(mRunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
        // One call ends at most one run: the walk stops here because the list has shifted and the
        // action may change it further.
        if (run.EndAction.empty())
            return 0;
        return RunAction(run.EndAction.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
    }
    return 0;
}

void CBaseBack::UpdatePathObjects(float dt)
{
    std::vector<std::wstring> endActions;
    bool popEvent = false;
    bool queuedSeen = false;
    for (std::size_t i = 0; i < mRunningPaths.size();)
    {
        const SRunningPath run = mRunningPaths[i];
        if (run.Queued)
        {
            // Only the first queued run, and only while its event is in front.
            const bool handle = !queuedSeen && GetFrontEvent() == BACK_EVENT_PATH_OBJECT;
            // Set even when the run is not handled. With queued runs A and B and a free run C, a
            // frame with the event in front updates A and C, and B waits even if A ends in this
            // frame.
            queuedSeen = true;
            if (!handle)
            {
                ++i;
                continue;
            }
        }
        if (!IsPathGroup(run.Group))
        {
            // No step forward after an erase, since the next record has moved to this index.
            mRunningPaths.erase(mRunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        qelgame::CGroupPathObject& path = mPathObjects[static_cast<std::size_t>(run.Group)].Path;
        path.Update(dt);
        if (path.IsRunning())
        {
            ++i;
            continue;
        }
        mRunningPaths.erase(mRunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
        ApplyPathEnd(run.Group);
        if (!run.EndAction.empty())
            endActions.push_back(run.EndAction);
        if (run.Queued)
            popEvent = true;
    }
    // The pop may start the next PathObject event, which adds a run: after the walk.
    if (popEvent && GetFrontEvent() == BACK_EVENT_PATH_OBJECT)
        PopEvent(0);
    // The actions run last, from copies, so they may change mRunningPaths freely and find the
    // finished event already popped.
    for (const std::wstring& action : endActions)
        RunAction(action.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
}
