// The episode's answers to its scenes: operations on objects of a named scene, the task state, the
// items and the panel's item combinations.

#include "engine/base/StringUtil.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/SadanieState.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A reference into the current profile, so changes made through it land there directly.
SLogicInfo& TaskState()
{
    return mCurrentProfile.LogicInfo;
}

// The pointer is good only while the string lives unchanged; here it is passed straight into a
// call.
const wchar_t* C(const std::wstring& s)
{
    return s.c_str();
}

// The prefix of the panel's item combinations.
constexpr const wchar_t* kPanelCombination = L"gpanel_mc";
} // namespace

// ---- Named-scene forwards ----

bool CBaseEpisod::IsTriangleVisible(const Text& back, const Text& region, const Text& name)
{
    // The pattern of this whole group: an empty scene name is not looked up, and a scene that
    // isn't found answers false.
    CBaseLevel* scene = back.empty() ? nullptr : FindBack(back);
    return scene && scene->IsVisibleObjTriInRegion(C(region), C(name));
}

bool CBaseEpisod::IsObjectVisible(const Text& back, const Text& region, const Text& name)
{
    CBaseLevel* scene = back.empty() ? nullptr : FindBack(back);
    return scene && scene->IsVisibleObjInRegion(C(region), C(name));
}

bool CBaseEpisod::IsObjectUpdate(const Text& back, const Text& region, const Text& name)
{
    CBaseLevel* scene = back.empty() ? nullptr : FindBack(back);
    return scene && scene->IsUpdateObjInRegion(C(region), C(name));
}

void CBaseEpisod::SetTriangleVisible(const Text& back, const Text& region, const Text& name, int value)
{
    // The changing calls follow the same pattern, but do nothing when there is no such scene, and
    // the caller isn't told.
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->VisibleObjTriInRegion(C(region), C(name), value);
}

void CBaseEpisod::SetObjectVisible(const Text& back, const Text& region, const Text& name, int value,
                                   const Text& par, int reload)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->VisibleObjInRegion(C(region), C(name), value, C(par), reload);
}

void CBaseEpisod::SetTriangleVisibleMask(const Text& back, const Text& region, const Text& mask, int value,
                                         int from, int to)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->VisibleMaskObjTriInRegion(C(region), C(mask), value, from, to);
}

void CBaseEpisod::SetObjectVisibleMask(const Text& back, const Text& region, const Text& mask, int value,
                                       const Text& par, int reload, int from, int to)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->VisibleMaskObjInRegion(C(region), C(mask), value, C(par), reload, from, to);
}

void CBaseEpisod::UpdateObject(const Text& back, const Text& region, const Text& name, int value)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->UpdateObjInRegion(C(region), C(name), value);
}

void CBaseEpisod::SetObjectRender2D(const Text& back, const Text& region, const Text& name, int value)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->Render2DObjInRegion(C(region), C(name), value);
}

void CBaseEpisod::SetObjectTopRender(const Text& back, const Text& region, const Text& name, int value)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->TopRenderObjInRegion(C(region), C(name), value);
}

void CBaseEpisod::SetBackEnd(const Text& back, const Text& region)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->DecRegionEnd(C(region));
}

void CBaseEpisod::SetBackBeg(const Text& back, const Text& region)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->DecRegionBeg(C(region));
}

// The scene name comes last here, not first as in the calls above. Both names are of type Text, so
// the compiler won't notice a swap.
void CBaseEpisod::SetBackAmbientVolume(const Text& volumeName, float volume, const Text& back)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->SetGlobalAmbientVolume(C(volumeName), volume);
}

void CBaseEpisod::RemoveBackAmbientVolume(const Text& volumeName, const Text& back)
{
    if (CBaseLevel* scene = back.empty() ? nullptr : FindBack(back))
        scene->RemoveGlobalAmbientVolume(C(volumeName));
}

// An empty scene name has a meaning here: the action is the episode's own, and region is ignored.
// A named scene that isn't found gives 0.
int CBaseEpisod::RunBackAction(const Text& back, const Text& region, const Text& name, int runType,
                               const SActionLine* query, int mask)
{
    if (back.empty())
        return RunAction(C(name), runType, query, mask);
    CBaseLevel* scene = FindBack(back);
    return scene ? scene->RunActionInRegion(C(region), C(name), runType, query, mask) : 0;
}

// The same choice as in RunBackAction, made with the E variants of both calls.
int CBaseEpisod::RunBackActionE(const Text& back, const Text& region, const Text& name, int runType,
                                const SActionLine* query, int mask)
{
    if (back.empty())
        return RunActionE(C(name), runType, query, mask);
    CBaseLevel* scene = FindBack(back);
    return scene ? scene->RunActionEInRegion(C(region), C(name), runType, query, mask) : 0;
}

// ---- Current scene and actions ----

int CBaseEpisod::RunCurrentBackAction(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    // Reduces the answer to two values: 0 only when there is a current scene and it returned 0,
    // and 1 for everything else, including no scene.
    if (mBack && mBack->RunAction(name, runType, query, mask) == 0)
        return 0;
    return 1;
}

bool CBaseEpisod::HasAction(const wchar_t* name)
{
    if (!name)
        return false;
    SAction* action = nullptr;
    // The task state is asked first, and the scenes only if it doesn't know the action. The
    // pointer is merely an output the call demands.
    if (TaskState().Actions.FindAction(name, action))
        return true;
    // A scene may change the list while answering: ask a copy.
    const std::vector<CBaseLevel*> backs = mBacks;
    return std::any_of(backs.begin(), backs.end(),
                       [&](CBaseLevel* back) { return back && back->HasAction(name); });
}

bool CBaseEpisod::IsActionRunning(const wchar_t* name) const
{
    // A null name answers false before the list is searched.
    return name && std::find(mRunningActions.begin(), mRunningActions.end(), name) != mRunningActions.end();
}

int CBaseEpisod::OnUnknownAction(const wchar_t* name, int)
{
    // Building a string compares the characters, not the pointers. The result is 1 whether or not
    // the name was recognised.
    if (name && std::wstring(name) == L"a_OpenMap")
        mCurrentProfile.MapOpened = 1;
    return 1;
}

// ---- Task-state questions ----

namespace
{
// The two states in which a task counts as visible; a done task does not.
bool IsOpenOrVisible(int state)
{
    return state == SADANIE_OPEN || state == SADANIE_VISIBLE;
}
} // namespace

bool CBaseEpisod::IsSimpleVisible(const Text& prefix, const Text& name)
{
    return IsOpenOrVisible(TaskState().GetSimpleState(prefix, name));
}

bool CBaseEpisod::IsComplexVisible(const Text& prefix, const Text& name)
{
    return IsOpenOrVisible(TaskState().GetComplexState(prefix, name));
}

bool CBaseEpisod::IsSimpleOpen(const Text& prefix, const Text& name)
{
    return TaskState().GetSimpleState(prefix, name) == SADANIE_OPEN;
}

bool CBaseEpisod::IsComplexOpen(const Text& prefix, const Text& name)
{
    return TaskState().GetComplexState(prefix, name) == SADANIE_OPEN;
}

// Deleted means the state SADANIE_DONE. DeleteSimple and MarkSimpleDeleted write that state rather
// than taking the entry out, so a task that was never opened can be told from a finished one.
bool CBaseEpisod::IsSimpleDeleted(const Text& prefix, const Text& name)
{
    return TaskState().GetSimpleState(prefix, name) == SADANIE_DONE;
}

bool CBaseEpisod::IsComplexDeleted(const Text& prefix, const Text& name)
{
    return TaskState().GetComplexState(prefix, name) == SADANIE_DONE;
}

bool CBaseEpisod::CountRestKusEquals(const Text& prefix, const Text& name, int n)
{
    // The state is tested first, so a finished task never matches, not even when n is 0.
    return IsOpenOrVisible(TaskState().GetComplexState(prefix, name)) &&
           TaskState().GetRestKusCount(prefix, name) == n;
}

// ---- Task-state changes ----

void CBaseEpisod::SetSimpleTextTips(const Text& prefix, const Text& name, const Text& text)
{
    TaskState().SetSimpleText(prefix, name, text);
}

void CBaseEpisod::SetComplexTextTips(const Text& prefix, const Text& name, const Text& text)
{
    TaskState().SetComplexText(prefix, name, text);
}

void CBaseEpisod::SetKusokTextTips(const Text& prefix, const Text& name, int piece, const Text& text)
{
    TaskState().SetKusokText(prefix, name, piece, text);
}

namespace
{
// The target a scene receives: a camera reveal belongs to the scene on screen only.
const wchar_t* TargetFor(const std::wstring& target, bool cameraRule, const CBaseLevel* scene,
                         const CBaseLevel* current)
{
    // The comparison ignores ASCII case. Other scenes still get the call, but with an empty
    // target. When cameraRule is off the target goes to all of them unchanged, and the returned
    // pointer then depends on the caller's string.
    if (cameraRule && qelcore::StrICmpAscii(target, L"camera") == 0 && scene != current)
        return L"";
    return target.c_str();
}
} // namespace

void CBaseEpisod::OpenSimple(const Text& prefix, const Text& name, const Text& text, const Text& target,
                             int alwaysPick)
{
    // An earlier entry is dropped and built anew, so a finished task can be opened again without
    // keeping its old state or text. The new entry is stored before the scenes are told, so
    // whatever they run already finds the task open.
    TaskState().RemoveSimple(prefix, name);
    SSadanieSimple task;
    task.Name = name;
    task.State = SADANIE_OPEN;
    task.Text = text;
    TaskState().SetSimple(prefix, task);
    // Asked once before the loop, so all scenes are judged by the same answer even if one of them
    // changes the mode.
    const bool cameraRule = IsBackActive();
    // A scene's opening may run actions that change the scene list: walk a copy.
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->OpenSadanieSimple(C(prefix), C(name), TargetFor(target, cameraRule, back, mBack),
                                    alwaysPick);
    }
}

// Where the pieces come from depends on the prefix: "find" numbers them from the item's
// description, "push" and the hog lists collect them from the scenes, and other kinds have none
// and are only announced. The task is stored first and the scenes are told last.
void CBaseEpisod::AddComplexObject(const Text& prefix, const Text& name, const Text& text, const Text& target,
                                   int alwaysPick)
{
    if (!mLogic)
        return;
    // Happens before the pieces are known, so after either error below the task has no entry at
    // all and the scenes are not told.
    TaskState().RemoveComplex(prefix, name);
    SSadanieComplex task;
    task.Name = name;
    task.State = SADANIE_OPEN;
    task.Added = 1;
    task.Text = text;
    const std::vector<CBaseLevel*> backs = mBacks;
    bool store = true;
    if (prefix == L"find")
    {
        const auto& items = mLogic->GetFindPredmets();
        auto it = items.find(name);
        if (it == items.end())
        {
            GAME_LOG_ERROR(L"No find complex predmet %s", name.c_str());
            return;
        }
        // An explicit Count wins over the listed pieces. Count 0 with four Kusoks gives pieces 1
        // to 4; Count 5 gives 1 to 5 however many are listed.
        const int count =
            it->second.Count != 0 ? it->second.Count : static_cast<int>(it->second.Kusoks.size());
        for (int num = 1; num <= count; ++num)
        {
            SSadanieKusok piece;
            piece.Num = num;
            piece.Active = 1;
            task.Kusoks.push_back(piece);
        }
    }
    else if (prefix == L"push" || IsHogListKind(prefix))
    {
        // The scenes are handed the same task one after another, so its pieces may come from
        // several of them. The name they need is already set in it.
        for (CBaseLevel* back : backs)
        {
            if (back)
                back->CollectComplexPieces(C(prefix), task);
        }
        // A task of these kinds is stored only when at least one scene gave a piece.
        if (task.Kusoks.empty())
        {
            GAME_LOG_ERROR(L"AddComplexObject. No find kuski sadanie %s %s", prefix.c_str(), name.c_str());
            return;
        }
    }
    else
        store = false;
    // For the remaining kinds the scenes are still told below, but the profile gets no new entry.
    if (store)
        TaskState().SetComplex(prefix, task);
    const bool cameraRule = IsBackActive();
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->OpenSadanieComplex(C(prefix), C(name), TargetFor(target, cameraRule, back, mBack),
                                     alwaysPick);
    }
}

// Only passes the request on to the scenes; neither the stored state nor mChanged is touched here.
void CBaseEpisod::ShowSimple(const Text& prefix, const Text& name, int flag, const Text& target, int value)
{
    const bool cameraRule = IsBackActive();
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->VisibleSadanieSimple(C(prefix), C(name), flag, TargetFor(target, cameraRule, back, mBack),
                                       value);
    }
}

void CBaseEpisod::ShowComplex(const Text& prefix, const Text& name, int flag, const Text& target, int value)
{
    const bool cameraRule = IsBackActive();
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->VisibleSadanieComplex(C(prefix), C(name), flag, TargetFor(target, cameraRule, back, mBack),
                                        value);
    }
}

void CBaseEpisod::DeleteSimple(const Text& prefix, const Text& name)
{
    mChanged = 1;
    // Recorded before the scenes hear of it, so a scene that asks while answering already sees the
    // task as done.
    TaskState().SetSimpleState(prefix, name, SADANIE_DONE);
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->DeleteSadanieSimple(C(prefix), C(name));
    }
}

// Leaves the same record as DeleteSimple but doesn't call the scenes; use it when they need no
// DeleteSadanieSimple.
void CBaseEpisod::MarkSimpleDeleted(const std::wstring& prefix, const std::wstring& name)
{
    mChanged = 1;
    TaskState().SetSimpleState(prefix, name, SADANIE_DONE);
}

void CBaseEpisod::DeleteComplex(const Text& prefix, const Text& name)
{
    mChanged = 1;
    // The entry is replaced by a bare one holding just the name and the done state, so its pieces
    // and text are gone. OnFoundObject, in contrast, changes only the state when the last piece is
    // found.
    TaskState().RemoveComplex(prefix, name);
    SSadanieComplex task;
    task.Name = name;
    task.State = SADANIE_DONE;
    TaskState().SetComplex(prefix, task);
    const std::vector<CBaseLevel*> backs = mBacks;
    for (CBaseLevel* back : backs)
    {
        if (back)
            back->DeleteSadanieComplex(C(prefix), C(name));
    }
}

// Takes one found piece out of its task and closes the task when none are left. For a hog list the
// panel has the first word; other kinds are accepted without asking it.
bool CBaseEpisod::OnFoundObject(const std::wstring& prefix, const std::wstring& name, int piece,
                                qelgame::CBaseGeometryObject* extra)
{
    mChanged = 1;
    const bool hog = IsHogListKind(prefix);
    // A refusal, or having no panel, ends the call before the task state is changed, so the piece
    // remains to be found.
    if (hog && (!mGamePanel || !mGamePanel->RemoveHogObject(name, piece, extra)))
        return false;
    TaskState().RemoveKusok(prefix, name, piece);
    // Must follow RemoveKusok, or the last piece would still count as uncollected.
    if (TaskState().IsComplexCollected(prefix, name))
        TaskState().SetComplexState(prefix, name, SADANIE_DONE);
    // Comes last, so that the panel sets its list from the state without this piece.
    if (hog && mGamePanel)
        mGamePanel->SetHogList(name);
    return true;
}

// ---- Items ----

void CBaseEpisod::StorePredmetCount(const Text& name)
{
    if (!mLogic)
        return;
    // Only items in the push table have a count to store; for others the profile stays as it is.
    const auto& items = mLogic->GetPushPredmets();
    auto it = items.find(name);
    if (it != items.end())
        mCurrentProfile.AddPredmet(name, it->second.Count);
}

void CBaseEpisod::AddPredmet(const Text& name, const Text& target)
{
    // Done before the target is looked at, so the count reaches the profile on either path.
    StorePredmetCount(name);
    // This target never falls through to the panel: even when there is no scene to show the
    // window, the call ends here.
    if (qelcore::StrICmpAscii(target, L"predmet_menu") == 0)
    {
        // The item window belongs to a scene on screen; in a clip or a mini-game there is none.
        if (IsBackActive() && mBack)
            mBack->QueueItemWindow(C(name));
        return;
    }
    if (mGamePanel)
        mGamePanel->AddPredmet(name, target, 0, 0);
}

bool CBaseEpisod::IsReplacePredmet(const Text& name) const
{
    if (!mLogic)
        return false;
    // Searches the items of each list; the list's own key plays no part in the answer.
    for (const auto& [list, items] : mLogic->GetReplacePredmets())
    {
        if (std::find(items.begin(), items.end(), name) != items.end())
            return true;
    }
    return false;
}

bool CBaseEpisod::HasPanelAction(const Text& item) const
{
    // An empty name is refused before the combinations are searched.
    return !item.empty() && TaskState().Actions.HasActionPart(kPanelCombination, item.c_str());
}

bool CBaseEpisod::FindPanelPartner(const Text& item, Text& partner) const
{
    // Looks among the gpanel_mc actions for one that pairs the item with another; the other name
    // comes back through partner.
    return TaskState().Actions.FindPairPart(kPanelCombination, item, partner);
}

void CBaseEpisod::OnPanelItemUsed(const Text& item)
{
    // Outside an active scene neither the scene nor the clearing action hears of the item.
    if (!IsBackActive())
        return;
    if (mBack)
        mBack->OnCursorItem(C(item));
    // Runs after the scene has had the item. For an item named "key" the action is
    // gpanel_clear_p_key. The joined string is a temporary that lasts only until this call
    // returns.
    RunAction((L"gpanel_clear_p_" + item).c_str(), ACTION_RUN_NORMAL, nullptr, -1);
}
