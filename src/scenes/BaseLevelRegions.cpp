// A level's close-up regions and portals. At most one region is open at a time; it runs as the
// event RegionOpen, which becomes RegionClose (the player closed it) or RegionCloseNotify (it is
// finished) in place while it shrinks away. The regions belong to the story data's list: the level
// loads one when it opens and unloads it when it has closed, and never deletes one.
//
// Portals are simple objects of kind "portal": an open one shows the arrow cursor while hovered, and
// one with a camera target (the hit model "TPOC_" + its name) moves the zoom camera there when the
// episode leaves through it.
//
// Region actions run script lines that may open, close or leave regions and change the queue: the
// region pointer is taken first, and the event is popped only while it is still the one in front.

#include "engine/core/GameCore.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/platform/InputSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/SadanieComplex.h"
#include "src/playerdata/SadanieSimple.h"
#include "src/playerdata/SadanieState.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
bool IsRegionEvent(int code)
{
    return code == BACK_EVENT_REGION_OPEN || code == BACK_EVENT_REGION_CLOSE ||
           code == BACK_EVENT_REGION_CLOSE_NOTIFY;
}

// Null and the empty string are equal here. In the InRegion forwarders below either one means the
// level itself, not a region.
bool IsEmptyName(const wchar_t* name)
{
    return !name || !*name;
}

// The level's shade behind an open region.
constexpr float kRegionShade = 0.7f;
// The pause before a finished region shrinks away.
constexpr float kFinishedCloseDelay = 1.0f;
// The portal camera move: zoom, frame scale, speed.
constexpr float kPortalZoom = 1.5f;
constexpr float kPortalFrameScale = 1.5f;
constexpr float kPortalSpeed = 0.5f;
// The panel's arrow cursor.
constexpr int kCursorPortalArrow = 6;
} // namespace

// ---- Helpers ----

std::vector<CBaseRegion*> CBaseLevel::RegionList() const
{
    // A copy: a region's actions may change the map.
    std::vector<CBaseRegion*> regions;
    for (const auto& [name, region] : mRegionMap)
    {
        // Null entries are dropped here, so the loops over this list can call each region without
        // a check.
        if (region)
            regions.push_back(region);
    }
    return regions;
}

// Returns nullptr for a null name, an unknown name and a map entry that holds no region, so
// callers need only one test.
CBaseRegion* CBaseLevel::FindRegionByName(const wchar_t* name) const
{
    if (!name)
        return nullptr;
    const auto it = mRegionMap.find(name);
    return it == mRegionMap.end() ? nullptr : it->second;
}

// Gives the open region only while one of the three region events is in front, closing ones
// included. It can still be nullptr then, because StopAll clears the pointer and leaves the event
// queued.
CBaseRegion* CBaseLevel::RegionInEvent()
{
    return IsRegionEvent(GetFrontEvent()) ? mOpenRegion : nullptr;
}

// Runs the level's own action for this region: a region named "desk" gives "close_region_desk". It
// is separate from the plain "close_region" action that CBaseRegion::Close runs inside the region.
// The region must not be null.
void CBaseLevel::RunCloseRegionAction(CBaseRegion* region)
{
    const std::wstring name = L"close_region_" + std::wstring(region->GetName());
    RunActionE(name.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
}

// Reports the task by the name OpenRegion stored in the region, which is that of the region object
// on the level and not of the region itself. A null region is ignored, so a caller may pass
// mOpenRegion after it was cleared.
void CBaseLevel::NotifyRegionDone(CBaseRegion* region)
{
    if (mEpisode && region)
    {
        // A copy: the episode's handling reaches every scene and may restart the region.
        const std::wstring task = region->GetTaskName();
        mEpisode->DeleteSimple(L"region", task);
    }
}

// Swaps the code of the front event without finishing the old event or starting the new one, so
// the blocking count taken at the opening stays in force. The serial is raised so that code
// holding an earlier value sees that the front changed.
void CBaseLevel::ReplaceFrontEvent(int code)
{
    if (mEventQueue.empty())
        return;
    mEventQueue.front() = code;
    ++mEventSerial;
}

// ---- Opening and closing ----

int CBaseLevel::OpenRegion(const wchar_t* name, int frameShown, int renderLate, int useOrigin)
{
    // A second request is refused with 0 and leaves the region that is already open untouched.
    if (mOpenRegion)
        return 0;
    CBaseRegion* region = FindRegionByName(name);
    if (!region)
        return 0;
    mOpenRegion = region;
    region->Load(1);
    // The task name is whatever region object was clicked last. Hover and Click both clear it, so
    // a region opened in another way gets an empty name here.
    region->SetTaskName(mRegionObjectName.c_str());
    region->SetFrameShown(frameShown);
    region->SetRenderLate(renderLate);
    // With an origin the region grows out of the position of the object's hit model. If the object
    // or its model isn't found, the origin stays unset and the region takes the cursor of its
    // first update instead.
    if (useOrigin && !mRegionObjectName.empty())
    {
        SimpleGroups::value_type* group = nullptr;
        SSimpleObjectInfo* record = nullptr;
        if (FindSimpleByName(L"region", mRegionObjectName.c_str(), group, record))
        {
            const SBackObject& entry = mObjects[static_cast<std::size_t>(record->ind)];
            if (entry.TriangleObject)
            {
                const qelmath::Vec3<float> p = entry.TriangleObject->GetPosition3D();
                region->SetOpenOrigin(p.x, p.y, p.z);
            }
        }
    }
    if (mGamePanel)
        mGamePanel->StopHints();
    return 1;
}

// Only the opening event is handled here; the rest go to the base. The region was chosen and
// loaded earlier by OpenRegion, and this step sets it running once its event is in front.
void CBaseLevel::StartEvent(int flag)
{
    if (mEventQueue.empty() || mEventQueue.front() != BACK_EVENT_REGION_OPEN)
    {
        CBaseBack::StartEvent(flag);
        return;
    }
    mTipsRequest = 0;
    // The level picks nothing of its own while the region is open; its readiness is the region's.
    ++mEventsBlocking;
    // A nonzero flag drops the event without starting the region. The blocking count is raised
    // before both early pops because FinishEvent lowers it for a region event whether or not the
    // region ever started.
    if (flag)
    {
        PopEvent(flag);
        return;
    }
    if (!mOpenRegion)
    {
        PopEvent(0);
        return;
    }
    // The value 1 also makes the region play its opening sound and recount what is left in it if
    // it is marked as ended.
    mOpenRegion->StartBack(1);
    // The opening click must not act in the region.
    if (mInputSys)
    {
        mInputSys->ClearStateButton(0, 1);
        mInputSys->ClearStateButton(0, 4);
    }
    StartShadeIn(kRegionShade);
}

// Ends one of the three region events: gives back the blocking count and forgets the region. Other
// events go to the base.
void CBaseLevel::FinishEvent(int flag)
{
    if (mEventQueue.empty() || !IsRegionEvent(mEventQueue.front()))
    {
        CBaseBack::FinishEvent(flag);
        return;
    }
    // The count is held at zero or above: 1 becomes 0, and 0 stays 0.
    mEventsBlocking = std::max(0, mEventsBlocking - 1);
    // This covers a finished region whose event is cut short with a nonzero flag. On the normal
    // path UpdateRegionState has already reported the task and pops with 0, so it isn't reported
    // twice.
    if (flag && mEventQueue.front() == BACK_EVENT_REGION_CLOSE_NOTIFY)
        NotifyRegionDone(mOpenRegion);
    mOpenRegion = nullptr;
}

// Runs one frame of the region event. While the region is open its Update result decides what
// follows; after that UpdateClosing plays the shrinking, and the last part of this method does the
// clean-up and pops the event.
void CBaseLevel::UpdateRegionState(float dt, qelgame::CMouseCursor* cursor)
{
    // The code is read once and used to the end of the method, so the branch taken doesn't change
    // when an action alters the queue midway.
    const int front = GetFrontEvent();
    if (!IsRegionEvent(front))
        return;
    CBaseRegion* region = mOpenRegion;
    if (!region)
    {
        PopEvent(0);
        return;
    }
    // The serial marks the event this update began with. Each later replace or pop compares it
    // first, because a script may have put another event in front that must not be overwritten or
    // dropped.
    const unsigned serial = mEventSerial;
    const auto stillInFront = [&] { return mEventSerial == serial && !mEventQueue.empty(); };

    if (front == BACK_EVENT_REGION_OPEN)
    {
        // The result is 0 while the region goes on, 1 when the player closed it, 2 when a script
        // closed it at once and 3 when nothing is left to do in it.
        const int r = region->Update(dt, cursor);
        // Leaving a region is the moment its contents may have run out, so the sparkles on the
        // level's region objects are checked again. The scan runs actions, hence the test that
        // follows.
        if (r != 0)
            RefreshRegions();
        if (!stillInFront())
            return;
        if (r == 1)
        {
            // Close runs the region's "close_region" action, which may change the queue, so the
            // event is compared again before it is turned into the closing one.
            if (region->Close(0.0f))
            {
                region->EnableAmbientSounds();
                region->EnableMusik();
                StartShadeOut(0.0f);
                if (mEventSerial == serial && !mEventQueue.empty())
                    ReplaceFrontEvent(BACK_EVENT_REGION_CLOSE);
            }
        }
        else if (r == 2)
        {
            // Closed by a script at once: no animation, but unloaded like any closed region, so the
            // next opening loads it afresh.
            mShade.State = 0;
            // The shade is cleared in one step, since no closing animation follows during which it
            // could fade.
            if (mShade.Object)
                mShade.Object->SetAlpha(0.0f);
            // The level's close action runs before UnLoad, while the region is still loaded.
            RunCloseRegionAction(region);
            region->EnableAmbientSounds();
            region->EnableMusik();
            // Close releases an item held in the hand on the animated path. This path doesn't call
            // Close, so it is done here.
            if (mGamePanel && mGamePanel->HasPredmetObjectInHand())
                mGamePanel->ReleasePredmet(1);
            region->UnLoad(3);
            if (stillInFront())
                PopEvent(0);
        }
        else if (r == 3)
        {
            // The same delay goes to the region and to the shade, so both wait one second and then
            // fade together.
            if (region->Close(kFinishedCloseDelay))
            {
                region->EnableAmbientSounds();
                region->EnableMusik();
                StartShadeOut(kFinishedCloseDelay);
                if (mEventSerial == serial && !mEventQueue.empty())
                    ReplaceFrontEvent(BACK_EVENT_REGION_CLOSE_NOTIFY);
            }
        }
        return;
    }

    // UpdateClosing returns 1 while the region waits or shrinks. The first 0 means the animation
    // is over, and the steps below then run once.
    if (region->UpdateClosing(dt, cursor))
        return;
    RunCloseRegionAction(region);
    // Only a region that ended as finished reports its task. One the player closed goes through
    // the same clean-up without it.
    if (front == BACK_EVENT_REGION_CLOSE_NOTIFY)
        NotifyRegionDone(region);
    region->UnLoad(3);
    // The actions above may have put another region in the pointer, so it is cleared only if it
    // still holds the one that was just unloaded.
    if (mOpenRegion == region)
        mOpenRegion = nullptr;
    if (mGamePanel)
        mGamePanel->ClearMoveTexts();
    if (stillInFront())
        PopEvent(0);
}

// Brings an open region to its end when the player leaves the level, without waiting for the
// closing animation. A region that was already closing as finished reports its task at once; any
// other is tested again after all events have ended.
void CBaseLevel::OnLeave()
{
    if (mCurrentProfile.ExtrasReplay)
        return;
    CBaseRegion* region = mOpenRegion;
    CBaseRegion* finalTest = nullptr;
    if (!mEventQueue.empty() && region)
    {
        region->OnLeave();
        const int front = GetFrontEvent();
        if (IsRegionEvent(front))
        {
            RunCloseRegionAction(region);
            // The region's OnLeave is called again after the close action, and once more after
            // EndAllEvents, because each of those steps may have started something new in it.
            region->OnLeave();
            if (front == BACK_EVENT_REGION_CLOSE_NOTIFY)
                NotifyRegionDone(region);
            else
                finalTest = region;
        }
    }
    // All remaining events are ended before the final test, so its counts include what those
    // events changed.
    EndAllEvents();
    if (finalTest)
    {
        finalTest->OnLeave();
        // The task is reported only if the region is marked as ended and the three counts add up
        // to 0. With a single push object left the sum is 1 and the task stays open.
        if (mCurrentProfile.LogicInfo.IsRegionEnd(GetName(), finalTest->GetName()) &&
            finalTest->CountMouseLeft(0) + finalTest->CountPushLeft() + finalTest->CountFindLeft() == 0)
            NotifyRegionDone(finalTest);
    }
}

void CBaseLevel::StopAll()
{
    CBaseBack::StopAll();
    // Close is called for its side effects, such as releasing the held item and running
    // "close_region". Its result doesn't matter here, because the pointer is dropped even when the
    // region was still animating.
    if (mOpenRegion)
    {
        // The region event stays queued; the next region update finds no region and drops it.
        mOpenRegion->Close(0.0f);
        mOpenRegion = nullptr;
    }
}

// ---- Which region lies behind a region object ----

bool CBaseLevel::RegionHasKind(const wchar_t* regionObjectName, int mouseArg)
{
    // Finds the region behind a region object by running the object's actions in scan mode and
    // reading the name the scan leaves in mScanRegionName. For an object "desk" it tries
    // "mc_region_desk" first and "del_region_desk" only if that gave no name. Returns true if that
    // region still has something to do.
    const std::wstring object = regionObjectName ? regionObjectName : L"";
    // The name must be emptied before the scan, or a result from an earlier object would be taken
    // for this one.
    mScanRegionName.clear();
    RunAction((L"mc_region_" + object).c_str(), ACTION_RUN_REGION_SCAN, nullptr, -1);
    if (mScanRegionName.empty())
    {
        mScanRegionName.clear();
        RunAction((L"del_region_" + object).c_str(), ACTION_RUN_REGION_SCAN, nullptr, -1);
        if (mScanRegionName.empty())
            return false;
    }
    CBaseRegion* region = FindRegionByName(mScanRegionName.c_str());
    if (!region)
        return false;
    // The three counts are added, so one remaining object of any of these sorts is enough for
    // true.
    return region->CountMouseLeft(mouseArg) + region->FillHogList(1) + region->CountPushLeft() > 0;
}

// Takes the sparkle off each region object whose region has nothing left. It never adds one;
// OpenSadanieSimple and HighlightTarget do that.
void CBaseLevel::RefreshRegions()
{
    const auto group = mSimpleGroups.find(L"region");
    if (group == mSimpleGroups.end())
        return;
    // A copy: the scans run actions.
    const std::vector<SSimpleObjectInfo> objects = group->second;
    for (const SSimpleObjectInfo& object : objects)
    {
        const SSadanieSimple* task = nullptr;
        // Only open tasks with an empty Text are scanned. The others keep their sparkle as it is.
        if (!mCurrentProfile.LogicInfo.FindSimple(L"region", object.Name, task) || !task ||
            task->State != SADANIE_OPEN || !task->Text.empty())
            continue;
        if (!RegionHasKind(object.Name.c_str(), 1))
            RemoveSparkle(object.ind, 0);
    }
}

// ---- Region objects and portals in the scene-base operations ----

void CBaseLevel::HighlightTarget(const std::wstring& kind, const SSimpleObjectInfo& record)
{
    // A region object is highlighted with the same sparkle it gets on opening, so RefreshRegions
    // can take it off again. Other kinds use the base highlight.
    if (kind == L"region")
        AddSparkle(record.ind, 0);
    else
        CBaseBack::HighlightSimpleObject(kind, record, 1);
}

void CBaseLevel::HighlightSimpleObject(const std::wstring& kind, const SSimpleObjectInfo& record, int restore)
{
    if (restore)
        HighlightTarget(kind, record);
    else
        CBaseBack::HighlightSimpleObject(kind, record, restore);
}

void CBaseLevel::ResetSimpleEntry(const std::wstring& kind, const SSimpleObjectInfo& record)
{
    // Region objects skip the base reset altogether. All that happens to them is that a hit model
    // which reports IsCreateRegion has it created again.
    if (kind != L"region")
    {
        CBaseBack::ResetSimpleEntry(kind, record);
        return;
    }
    SBackObject& entry = mObjects[static_cast<std::size_t>(record.ind)];
    if (entry.TriangleObject && entry.TriangleObject->IsCreateRegion())
        entry.TriangleObject->CreateRegion();
}

// Region objects and portals exist only on the level, so they are set up here and not passed to
// the regions. A task of another kind may have its object in any scene, so the base and then each
// region is asked.
void CBaseLevel::OpenSadanieSimple(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                                   int alwaysPick)
{
    const std::wstring k = kind ? kind : L"";
    if (k != L"region" && k != L"portal")
    {
        CBaseBack::OpenSadanieSimple(kind, name, param, alwaysPick);
        for (CBaseRegion* region : RegionList())
            region->OpenSadanieSimple(kind, name, param, alwaysPick);
        return;
    }
    // The episode is marked as changed before the lookup, so this happens even when the level has
    // no object of that name.
    if (mEpisode)
        mEpisode->SetChanged();
    SimpleGroups::value_type* group = nullptr;
    SSimpleObjectInfo* record = nullptr;
    if (!FindSimpleByName(kind, name, group, record))
        return;
    const int index = record->ind;
    // A region object is drawn once it opens. A portal's drawn object stays hidden: it can be
    // picked, and the cursor arrow is what shows it.
    const int visible = k == L"region" ? 1 : 0;
    SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
    // The fields are written before the reload, so the entry already holds its new state when its
    // objects are reloaded. The setters further down then apply the same values by index.
    entry.Visible = visible;
    entry.TriVisible = 1;
    entry.PickState = 1;
    entry.AlwaysPick = alwaysPick;
    ReloadEntryObjects(entry, 1, 1);
    // The arrow is added after the reload because AddPortalArrow ignores an entry that has no hit
    // model.
    if (k == L"portal")
        AddPortalArrow(index);
    SetObjectVisible(index, visible);
    SetObjectTriVisible(index, 1);
    SetObjectPickState(index, 1);
    SetObjectAlwaysPick(index, alwaysPick);
    if (k == L"region")
        AddSparkle(index, 0);
}

void CBaseLevel::DeleteSadanieSimple(const wchar_t* kind, const wchar_t* name)
{
    if (kind && std::wstring_view(kind) == L"portal")
    {
        SimpleGroups::value_type* group = nullptr;
        SSimpleObjectInfo* record = nullptr;
        // The arrow goes first, while the record that gives its object index can still be looked
        // up.
        if (FindSimpleByName(kind, name, group, record))
            RemovePortalArrow(record->ind);
        CBaseBack::DeleteSadanieSimple(kind, name);
        return;
    }
    // Region objects take this path too, so unlike in OpenSadanieSimple the regions are also told
    // about a deleted "region" task.
    CBaseBack::DeleteSadanieSimple(kind, name);
    for (CBaseRegion* region : RegionList())
        region->DeleteSadanieSimple(kind, name);
}

int CBaseLevel::Hover(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name)
{
    // Hovering forgets the last clicked region object, so its name can't end up as the task of a
    // region opened later by something else.
    mRegionObjectName.clear();
    const int result = CBaseBack::Hover(index, cls, kind, name);
    const bool simple = cls && std::wstring_view(cls) == L"simple";
    if (simple && kind && std::wstring_view(kind) == L"portal")
        MarkPortalArrow(index);
    else if (simple && kind && std::wstring_view(kind) == L"region")
        HoverHook(index);
    return result;
}

int CBaseLevel::Click(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name)
{
    mRegionObjectName.clear();
    // Copies: the click's actions may change what the caller's texts point into.
    const std::wstring k = kind ? kind : L"";
    const std::wstring n = name ? name : L"";
    // The name is stored before the base handles the click, because the click's actions may open a
    // region and OpenRegion reads it.
    if (k == L"region")
        mRegionObjectName = n;
    const int result = CBaseBack::Click(index, cls, kind, name);
    if (k != L"portal")
        return result;
    // The rest matters only if the click made the episode start switching scenes. A portal click
    // that leads nowhere gets no sound and no camera move.
    if (mEpisode && mEpisode->IsSwitching())
    {
        qelgame::CGameCore* core = GetCore();
        if (qelgame::CGameSoundSystem* sound = core ? core->GetSound() : nullptr)
            sound->Play(L"I_Perehod_na_bek", 0.0f, 1);
        const auto target = mPortalTargets.find(index);
        // The camera must be idle and the portal must have a target; otherwise the switch goes on
        // without a zoom.
        if (mCameraState.Mode == 0 && target != mPortalTargets.end())
        {
            // For a portal named "door" this is "beg_camera_portal_door". It is run on the
            // episode, and the zoom starts only if the call returns nonzero.
            const std::wstring action = L"beg_camera_" + k + L"_" + n;
            const int ran = mEpisode->RunAction(action.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
            if (ran && IsEntryIndex(target->second))
            {
                const SBackObject& entry = mObjects[static_cast<std::size_t>(target->second)];
                if (entry.TriangleObject)
                    StartCameraMove(entry.TriangleObject->GetPosition3D(), kPortalZoom, kPortalFrameScale,
                                    kPortalSpeed, 0);
            }
        }
    }
    // The arrow cursor is taken back after any portal click, whether or not the episode is
    // switching.
    if (mGamePanel)
        mGamePanel->SetCursorKind(0, nullptr, nullptr);
    return result;
}

// ---- Portal arrows and camera targets ----

void CBaseLevel::AddPortalArrow(int index)
{
    // An arrow is aimed at the hit model, so an index out of range or an entry without a model
    // gets none.
    if (!IsEntryIndex(index) || !mObjects[static_cast<std::size_t>(index)].TriangleObject)
        return;
    // StartPortals and OpenSadanieSimple may both add the same portal. The second call is ignored,
    // so each object has one arrow at most.
    for (const SPortalArrow& arrow : mPortalArrows)
    {
        if (arrow.ObjectIndex == index)
            return;
    }
    mPortalArrows.push_back({0, index});
}

// Does nothing if the object has no arrow, so DeleteSadanieSimple needn't check first.
void CBaseLevel::RemovePortalArrow(int index)
{
    std::erase_if(mPortalArrows, [index](const SPortalArrow& a) { return a.ObjectIndex == index; });
}

// Called from Hover for any portal object, but a portal that isn't open has no record in the list
// and leaves the cursor alone.
void CBaseLevel::MarkPortalArrow(int index)
{
    for (SPortalArrow& arrow : mPortalArrows)
    {
        if (arrow.ObjectIndex != index)
            continue;
        arrow.Marked = 1;
        // Only a portal with a record shows the arrow, aimed from its drawn object to its hit model.
        const SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
        if (mGamePanel)
            mGamePanel->SetCursorKind(kCursorPortalArrow, entry.RenderObject, entry.TriangleObject);
    }
}

// Clears the marks only; the panel's cursor is not touched here.
void CBaseLevel::ClearPortalArrowMarks()
{
    for (SPortalArrow& arrow : mPortalArrows)
        arrow.Marked = 0;
}

void CBaseLevel::StartPortals()
{
    const auto portals = mSimpleGroups.find(L"portal");
    if (portals != mSimpleGroups.end())
    {
        for (const SSimpleObjectInfo& portal : portals->second)
        {
            // PickState 1 is what OpenSadanieSimple sets, so it marks the portals that are already
            // open when the level starts.
            if (mObjects[static_cast<std::size_t>(portal.ind)].PickState == 1)
                AddPortalArrow(portal.ind);
        }
    }
    // Camera targets serve only as positions for the zoom, so they are neither drawn nor pickable.
    for (const auto& [portal, target] : mPortalTargets)
    {
        if (!IsEntryIndex(target))
            continue;
        SBackObject& entry = mObjects[static_cast<std::size_t>(target)];
        entry.Visible = 0;
        entry.TriVisible = 0;
    }
}

namespace
{
// Portal object's entry -> its "TPOC_" camera target; an object keeps its first target.
void ReadPortalTargets(const CBaseBack& back, const CBaseBack::SimpleGroups& groups, std::map<int, int>& out)
{
    const auto portals = groups.find(L"portal");
    if (portals == groups.end())
        return;
    for (const SSimpleObjectInfo& portal : portals->second)
    {
        // A portal "door" looks for the hit model "TPOC_door". A negative index means there is
        // none, and the portal then gets no entry and no camera move.
        const int target = back.IndexByTriangleName((L"TPOC_" + portal.Name).c_str());
        if (target >= 0)
            out.emplace(portal.ind, target);
    }
}
} // namespace

int CBaseLevel::LoadLogicInfo(TiXmlElement* level)
{
    // The old targets are cleared before loading, so a failed load can't leave indexes that belong
    // to the previous set of objects.
    mPortalTargets.clear();
    const int result = CBaseBack::LoadLogicInfo(level);
    if (!result)
        return 0;
    // This must follow the base load, which supplies the groups and hit models the targets are
    // looked up in.
    ReadPortalTargets(*this, mSimpleGroups, mPortalTargets);
    return result;
}

int CBaseLevel::ReadLogicDat(qelcore::ByteReader* file)
{
    // Follows the same order as LoadLogicInfo: clear, load, then match the portals with their
    // targets.
    mPortalTargets.clear();
    const int result = CBaseBack::ReadLogicDat(file);
    if (!result)
        return 0;
    ReadPortalTargets(*this, mSimpleGroups, mPortalTargets);
    return result;
}

// ---- Forwarding to regions ----

int CBaseLevel::RunActionInRegion(const wchar_t* region, const wchar_t* name, int runType,
                                  const SActionLine* query, int mask)
{
    // The rule for all the InRegion methods: an empty region name acts on the level, a known name
    // on that region, and an unknown name does nothing. Methods that return a value give 0 or
    // false for an unknown region.
    if (IsEmptyName(region))
        return RunAction(name, runType, query, mask);
    CBaseRegion* r = FindRegionByName(region);
    return r ? r->RunAction(name, runType, query, mask) : 0;
}

int CBaseLevel::RunActionEInRegion(const wchar_t* region, const wchar_t* name, int runType,
                                   const SActionLine* query, int mask)
{
    if (IsEmptyName(region))
        return RunActionE(name, runType, query, mask);
    CBaseRegion* r = FindRegionByName(region);
    return r ? r->RunActionE(name, runType, query, mask) : 0;
}

// An unknown region name is passed over without a message, so a mistyped name in a script has no
// visible effect.
void CBaseLevel::UpdateObjInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (IsEmptyName(region))
        UpdateObj(name, value);
    else if (CBaseRegion* r = FindRegionByName(region))
        r->UpdateObj(name, value);
}

void CBaseLevel::Render2DObjInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (IsEmptyName(region))
        Render2DObj(name, value);
    else if (CBaseRegion* r = FindRegionByName(region))
        r->Render2DObj(name, value);
}

void CBaseLevel::TopRenderObjInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (IsEmptyName(region))
        TopRenderObj(name, value);
    else if (CBaseRegion* r = FindRegionByName(region))
        r->TopRenderObj(name, value);
}

void CBaseLevel::VisibleObjInRegion(const wchar_t* region, const wchar_t* name, int value, const wchar_t* par,
                                    int reload)
{
    if (IsEmptyName(region))
        VisibleObj(name, value, par, reload);
    else if (CBaseRegion* r = FindRegionByName(region))
        r->VisibleObj(name, value, par, reload);
}

void CBaseLevel::VisibleObjTriInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (IsEmptyName(region))
        VisibleObjTri(name, value);
    else if (CBaseRegion* r = FindRegionByName(region))
        r->VisibleObjTri(name, value);
}

void CBaseLevel::VisibleMaskObjInRegion(const wchar_t* region, const wchar_t* mask, int value,
                                        const wchar_t* par, int reload, int from, int to)
{
    if (IsEmptyName(region))
        VisibleMaskObj(mask, value, par, reload, from, to);
    else if (CBaseRegion* r = FindRegionByName(region))
        r->VisibleMaskObj(mask, value, par, reload, from, to);
}

void CBaseLevel::VisibleMaskObjTriInRegion(const wchar_t* region, const wchar_t* mask, int value, int from,
                                           int to)
{
    if (IsEmptyName(region))
        VisibleMaskObjTri(mask, value, from, to);
    else if (CBaseRegion* r = FindRegionByName(region))
        r->VisibleMaskObjTri(mask, value, from, to);
}

bool CBaseLevel::IsUpdateObjInRegion(const wchar_t* region, const wchar_t* name)
{
    // The answer comes from one scene only. The WithRegions methods are the ones that search the
    // level and all its regions.
    if (IsEmptyName(region))
        return IsUpdateObj(name);
    CBaseRegion* r = FindRegionByName(region);
    return r && r->IsUpdateObj(name);
}

bool CBaseLevel::IsVisibleObjInRegion(const wchar_t* region, const wchar_t* name)
{
    if (IsEmptyName(region))
        return IsVisibleObj(name);
    CBaseRegion* r = FindRegionByName(region);
    return r && r->IsVisibleObj(name);
}

bool CBaseLevel::IsVisibleObjTriInRegion(const wchar_t* region, const wchar_t* name)
{
    if (IsEmptyName(region))
        return IsVisibleObjTri(name);
    CBaseRegion* r = FindRegionByName(region);
    return r && r->IsVisibleObjTri(name);
}

// ---- The level and every region ----

int CBaseLevel::ReInit()
{
    // The regions are reset before the level, and only the level's own result is returned.
    for (CBaseRegion* region : RegionList())
        region->ReInit();
    return CBaseBack::ReInit();
}

// Stops at the first scene that fails. The regions after it are then not applied, while the level
// and the earlier regions stay applied.
int CBaseLevel::ApplyGroups()
{
    if (!CBaseBack::ApplyGroups())
        return 0;
    for (CBaseRegion* region : RegionList())
    {
        if (!region->ApplyGroups())
            return 0;
    }
    return 1;
}

// The same task object is passed by reference to each scene in turn, so the pieces of one task can
// be gathered from the level and its regions.
void CBaseLevel::CollectComplexPieces(const wchar_t* kind, SSadanieComplex& task)
{
    CBaseBack::CollectComplexPieces(kind, task);
    for (CBaseRegion* region : RegionList())
        region->CollectComplexPieces(kind, task);
}

// The pieces of a complex task may be spread over several scenes, so all of them are told,
// including regions that aren't open.
void CBaseLevel::OpenSadanieComplex(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                                    int alwaysPick)
{
    CBaseBack::OpenSadanieComplex(kind, name, param, alwaysPick);
    for (CBaseRegion* region : RegionList())
        region->OpenSadanieComplex(kind, name, param, alwaysPick);
}

void CBaseLevel::DeleteSadanieComplex(const wchar_t* kind, const wchar_t* name)
{
    CBaseBack::DeleteSadanieComplex(kind, name);
    for (CBaseRegion* region : RegionList())
        region->DeleteSadanieComplex(kind, name);
}

void CBaseLevel::UpdateObjWithRegions(const wchar_t* name, int value)
{
    CBaseBack::UpdateObjWithRegions(name, value);
    for (CBaseRegion* region : RegionList())
        region->UpdateObjWithRegions(name, value);
}

void CBaseLevel::VisibleSadanieSimple(const wchar_t* prefix, const wchar_t* name, int value,
                                      const wchar_t* par, int reload)
{
    // The level's own object changes without an alpha effect or camera reveal.
    CBaseBack::VisibleSadanieSimple(prefix, name, value, nullptr, reload);
    for (CBaseRegion* region : RegionList())
        region->VisibleSadanieSimple(prefix, name, value, par, reload);
}

void CBaseLevel::VisibleSadanieComplex(const wchar_t* prefix, const wchar_t* name, int value,
                                       const wchar_t* par, int reload)
{
    // As for simple objects, the level gets a null par and only the regions receive the caller's.
    CBaseBack::VisibleSadanieComplex(prefix, name, value, nullptr, reload);
    for (CBaseRegion* region : RegionList())
        region->VisibleSadanieComplex(prefix, name, value, par, reload);
}

// The level is asked first and the search ends at the first scene that says yes.
bool CBaseLevel::IsUpdateObjWithRegions(const wchar_t* name)
{
    if (CBaseBack::IsUpdateObjWithRegions(name))
        return true;
    for (CBaseRegion* region : RegionList())
    {
        if (region->IsUpdateObjWithRegions(name))
            return true;
    }
    return false;
}

bool CBaseLevel::HasComplexWithRegions(const wchar_t* prefix, const wchar_t* name)
{
    if (CBaseBack::HasComplexWithRegions(prefix, name))
        return true;
    for (CBaseRegion* region : RegionList())
    {
        if (region->HasComplexWithRegions(prefix, name))
            return true;
    }
    return false;
}

bool CBaseLevel::HasAction(const wchar_t* name)
{
    for (CBaseRegion* region : RegionList())
    {
        if (region->HasAction(name))
            return true;
    }
    return CBaseBack::HasAction(name);
}

// Adds up the level and all its regions, open or not: 2 on the level with 1 and 3 in two regions
// gives 6. Each scene is visited even after a nonzero count, since the call also fills its list.
int CBaseLevel::FillHogList(int piecesOnly)
{
    int count = CBaseBack::FillHogList(piecesOnly);
    for (CBaseRegion* region : RegionList())
        count += region->FillHogList(piecesOnly);
    return count;
}

int CBaseLevel::CountPushLeft()
{
    int count = CBaseBack::CountPushLeft();
    for (CBaseRegion* region : RegionList())
        count += region->CountPushLeft();
    return count;
}

int CBaseLevel::CountMouseLeftWithRegions()
{
    // CountMouseLeft covers the level alone, which is why the regions are added here.
    int count = CountMouseLeft(0);
    for (CBaseRegion* region : RegionList())
        count += region->CountMouseLeft(0);
    return count;
}

// Stops at the first region that draws the item, so it isn't drawn twice. False means no region
// drew it.
bool CBaseLevel::DrawCursorItem()
{
    for (CBaseRegion* region : RegionList())
    {
        if (region->DrawCursorItem())
            return true;
    }
    return false;
}

// The regions handle the step before the level does, and OnCalculateStepUndone keeps the same
// order.
void CBaseLevel::OnCalculateStepPassed(const wchar_t* episodeName)
{
    for (CBaseRegion* region : RegionList())
        region->OnCalculateStepPassed(episodeName);
    CBaseBack::OnCalculateStepPassed(episodeName);
}

void CBaseLevel::OnCalculateStepUndone(const wchar_t* episodeName)
{
    for (CBaseRegion* region : RegionList())
        region->OnCalculateStepUndone(episodeName);
    CBaseBack::OnCalculateStepUndone(episodeName);
}

// Returns 1 if the hit model is visible on the level, 2 if it is in one of the regions and 0 if it
// is nowhere. The level wins when both have it.
int CBaseLevel::WhereTriVisible(const wchar_t* hitModelName)
{
    if (IsVisibleObjTri(hitModelName))
        return 1;
    for (CBaseRegion* region : RegionList())
    {
        if (region->IsVisibleObjTri(hitModelName))
            return 2;
    }
    return 0;
}

// ---- The open region while a region event runs ----

void CBaseLevel::PauseSounds()
{
    // This and the sound and video methods below apply to the level first and then to the region
    // whose event is in front. Other regions aren't touched.
    CBaseBack::PauseSounds();
    if (CBaseRegion* region = RegionInEvent())
        region->PauseSounds();
}

void CBaseLevel::UnPauseSounds()
{
    CBaseBack::UnPauseSounds();
    if (CBaseRegion* region = RegionInEvent())
        region->UnPauseSounds();
}

void CBaseLevel::StopAllSounds()
{
    CBaseBack::StopAllSounds();
    if (CBaseRegion* region = RegionInEvent())
        region->StopAllSounds();
}

void CBaseLevel::PauseAmbientSounds()
{
    CBaseBack::PauseAmbientSounds();
    if (CBaseRegion* region = RegionInEvent())
        region->PauseAmbientSounds();
}

void CBaseLevel::UnPauseAmbientSounds()
{
    CBaseBack::UnPauseAmbientSounds();
    if (CBaseRegion* region = RegionInEvent())
        region->UnPauseAmbientSounds();
}

void CBaseLevel::DisableAmbientSounds()
{
    CBaseBack::DisableAmbientSounds();
    if (CBaseRegion* region = RegionInEvent())
        region->DisableAmbientSounds();
}

void CBaseLevel::EnableAmbientSounds()
{
    CBaseBack::EnableAmbientSounds();
    if (CBaseRegion* region = RegionInEvent())
        region->EnableAmbientSounds();
}

void CBaseLevel::DisableMusik()
{
    CBaseBack::DisableMusik();
    if (CBaseRegion* region = RegionInEvent())
        region->DisableMusik();
}

void CBaseLevel::EnableMusik()
{
    CBaseBack::EnableMusik();
    if (CBaseRegion* region = RegionInEvent())
        region->EnableMusik();
}

void CBaseLevel::PauseVideoObjects()
{
    CBaseBack::PauseVideoObjects();
    if (CBaseRegion* region = RegionInEvent())
        region->PauseVideoObjects();
}

void CBaseLevel::UnPauseVideoObjects()
{
    CBaseBack::UnPauseVideoObjects();
    if (CBaseRegion* region = RegionInEvent())
        region->UnPauseVideoObjects();
}

void CBaseLevel::UpdateBackSounds(float dt)
{
    // During a region event the region's sounds are updated, and the level adds only its own
    // ambient sounds and music in place of the full base update.
    CBaseRegion* region = RegionInEvent();
    if (!region)
    {
        CBaseBack::UpdateBackSounds(dt);
        return;
    }
    region->UpdateBackSounds(dt);
    UpdateAmbientSounds(dt);
    UpdateMusik(dt);
}

void CBaseLevel::UpdateRegionSounds(float dt)
{
    if (CBaseRegion* region = RegionInEvent())
        region->UpdateBackSounds(dt);
}

// The region is drawn through all three region events, so it stays on screen while it shrinks.
void CBaseLevel::RenderOpenRegion()
{
    if (CBaseRegion* region = RegionInEvent())
        region->Render();
}

void CBaseLevel::RenderOpenRegionLate()
{
    if (CBaseRegion* region = RegionInEvent())
        region->RenderLate();
}

bool CBaseLevel::IsReadyForInput()
{
    // The region answers for the level during the whole event. While it opens or closes it says
    // no, which holds back input until the animation is over.
    if (CBaseRegion* region = RegionInEvent())
        return region->IsReadyForInput();
    return CBaseBack::IsReadyForInput();
}

bool CBaseLevel::QueueItemWindow(const wchar_t* item)
{
    // Only an open region takes the window. Once it is closing the request goes to the level,
    // because the region is about to be unloaded.
    if (GetFrontEvent() == BACK_EVENT_REGION_OPEN && mOpenRegion)
        return mOpenRegion->QueueItemWindow(item);
    return CBaseBack::QueueItemWindow(item);
}

float CBaseLevel::GetGlobalAmbientVolume(const wchar_t* name)
{
    if (GetFrontEvent() == BACK_EVENT_REGION_OPEN && mOpenRegion)
    {
        const float volume = mOpenRegion->GetGlobalAmbientVolume(name);
        // A value of -0.5 or less counts as no answer from the region. So 0.0 is kept as a real
        // volume, while -1.0 falls through to the base.
        if (volume > -0.5f)
            return volume;
    }
    return CBaseBack::GetGlobalAmbientVolume(name);
}

bool CBaseLevel::IsEventQueueEmpty()
{
    // An empty queue isn't enough: events still counted as active keep the answer at false.
    if (mEventQueue.empty())
        return mEventsActive == 0;
    // An open region's event sits in the level's queue the whole time, so the region's own queue
    // decides instead. While the region closes, the answer is false.
    if (mEventQueue.front() == BACK_EVENT_REGION_OPEN && mOpenRegion)
        return mOpenRegion->IsEventQueueEmpty();
    return false;
}

bool CBaseLevel::IsItemWindowShown()
{
    const int front = GetFrontEvent();
    if (front == BACK_EVENT_ITEM_WINDOW)
        return true;
    if (front == BACK_EVENT_REGION_OPEN && mOpenRegion)
        return mOpenRegion->IsItemWindowShown();
    return false;
}
