/*
 * Drives a scene on top of CBaseBack: the order of a frame, the life cycle together with its
 * regions, and the running of named actions. Update and Render open with the same test, so a modal
 * mini game of the level or of its open region takes the whole frame. InitEpisod fills mRegionMap,
 * StartBack borrows the panel's particle systems and starts the regions, and UnLoad unloads them
 * before the base. RunAction weighs the answers of the regions against the level's own action.
 * Loops that call into regions walk a copy, because a region may change the map.
 */
#include "src/scenes/BaseLevel.h"

#include "engine/core/GameCore.h"
#include "engine/gui/DialogManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/ActionRunSupport.h"
#include "src/scenes/BaseRegion.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <array>
#include <memory>

namespace
{
// The episode mode in which it fades out before a clip: the level then leaves the clip alone.
constexpr int kEpisodModeFadeToClip = 10;

// Sounds a level may leave playing; they fade out when it unloads.
constexpr std::array<const wchar_t*, 2> kUnloadFadedSounds = {L"I_Vzyatie_prizrachnogo_obekta",
                                                              L"I_Tablichka"};
} // namespace

CBaseLevel::CBaseLevel(qelgame::CGameCore* core) : CBaseBack(core)
{
    mEpisode = nullptr;
    mPanelParticles = nullptr;
    mPanelParticles2 = nullptr;
    mMiniGame = nullptr;
    mShade.Object = nullptr;
}

CBaseLevel::~CBaseLevel()
{
    CBaseLevel::Release();
}

// ---- Frame ----

int CBaseLevel::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // Read once, before anything moves: the steps below may queue or pop events, and the test for
    // a modal region should see the front event the frame began with.
    const int front = GetFrontEvent();
    if (IsModalMiniGame())
    {
        UpdateMiniGame(dt, cursor);
        return 0;
    }
    if (front == BACK_EVENT_REGION_OPEN && mOpenRegion && mOpenRegion->IsModalMiniGame())
    {
        UpdateRegionState(dt, cursor);
        return 0;
    }

    // The cursor goes back to its plain kind before picking and the later steps, so a kind chosen
    // by one of them is not wiped in the same frame.
    ResetCursor();
    UpdatePendingLines(dt);
    UpdateSparkles(dt);
    UpdatePicking(dt, cursor);
    UpdateScene(dt, cursor);
    UpdateCamera(dt, 0);
    UpdateAlphaFades(dt, 1.0f);
    UpdateHook(dt);
    UpdatePauseEvent(dt);
    UpdatePathObjects(dt);
    UpdateShade(dt);
    UpdateMiniGame(dt, cursor);
    UpdateRegionState(dt, cursor);
    UpdateScreenFade(dt);
    // Comes after picking, scene and region updates, so a hold made by any of them counts in this
    // frame. UpdateGlows then clears the holds, and they have to be made again next time.
    UpdateGlows(dt);
    UpdateAmbientSounds(dt);
    UpdateMusik(dt);
    UpdateSounds();
    UpdateHintWindow(dt, cursor);
    UpdateItemWindow(dt, 0);
    // The panel stands still while a clip is loaded and resumes when UpdateScene lets go of it.
    if (mGamePanel && !mLevelRolik)
        mGamePanel->Update(dt, cursor);
    if (mDialogManager)
        mDialogManager->Update(dt, cursor);
    return 0;
}

int CBaseLevel::Render()
{
    // Takes the same two early exits as Update, so a modal mini game is drawn alone, without the
    // scene that has stopped updating behind it.
    const int front = GetFrontEvent();
    if (IsModalMiniGame())
    {
        RenderMiniGame();
        return 0;
    }
    if (front == BACK_EVENT_REGION_OPEN && mOpenRegion && mOpenRegion->IsModalMiniGame())
    {
        RenderOpenRegion();
        return 0;
    }

    // The objects are drawn in two passes: this one lies under the panel, and the pass with 1
    // comes after the panel and so lies over it.
    RenderObjects(0);
    if (mHintOnObjectShown && mGamePanel)
    {
        const qelmath::Mat4<float> matrix = mBackMatrix;
        // The result replaces the flag, so drawing goes on until the panel returns 0 and then
        // stops until ShowHintOnObject sets the flag again. The morph effect below works the same
        // way.
        mHintOnObjectShown = mGamePanel->RenderHints(matrix);
    }
    if (mHintRenderFlag && mGamePanel)
        mHintRenderFlag = mGamePanel->RenderMorphEffect();
    // Expert players get no sparkles; the systems still run.
    if (mCurrentProfile.Difficulty != 2)
    {
        if (mPanelParticles2)
            mPanelParticles2->Render();
        if (mPanelParticles)
            mPanelParticles->Render();
    }
    ClearPortalArrowMarks();
    RenderShade();
    RenderZoomFrame();
    RenderOpenRegion();
    if (mGamePanel && !mNoPanel)
        mGamePanel->Render();
    RenderObjects(1);
    RenderItemWindow();
    RenderOpenRegionLate();
    if (mGamePanel && !mNoPanel)
        mGamePanel->RenderEffects();
    if (mDialogManager)
        mDialogManager->Render();
    RenderHintWindow();
    RenderScreenFade();
    // RenderNoPanel also leaves out the clip and the item in hand, as both are drawn in here.
    if (!mNoPanel)
        RenderClipFrame();
    RenderMiniGame();
    return 0;
}

// Fades out the opening clip and then advances the particles. The alpha falls from 1 to 0 over
// TimeToHide seconds and on to -1 at 0.5 a second, which adds about 2 seconds: a TimeToHide of 4
// keeps the clip loaded for about 6. RenderClipFrame clamps the alpha, so nothing of the clip
// shows during that tail.
void CBaseLevel::UpdateScene(float dt, qelgame::CMouseCursor*)
{
    if (mLevelRolik && !(mEpisode && mEpisode->GetMode() == kEpisodModeFadeToClip))
    {
        if (mClipFrameAlpha > 0.0f)
        {
            // A clip without a positive hide time is hidden at once rather than divided by zero.
            const float timeToHide = mLevelRolik->TimeToHide;
            if (timeToHide > 0.0f)
                mClipFrameAlpha -= dt / timeToHide;
            else
                mClipFrameAlpha = 0.0f;
        }
        else
        {
            mClipFrameAlpha -= dt * 0.5f;
        }
        // The clip keeps running through the fade and the tail after it, until it is unloaded.
        mLevelRolik->Update(dt, nullptr);
        if (mClipFrameAlpha < -1.0f)
        {
            mLevelRolik->UnLoad(3);
            // Clearing the pointer ends this branch and lets Update run the panel again.
            mLevelRolik = nullptr;
        }
    }
    if (mPanelParticles)
        mPanelParticles->Update(dt, nullptr);
    if (mPanelParticles2)
        mPanelParticles2->Update(dt, nullptr);
}

// Draws the clip under the same condition by which UpdateScene advances it, then the item in hand
// above it. The item is drawn whether or not there is a clip, but not while a mini game is the
// front event.
void CBaseLevel::RenderClipFrame()
{
    if (mLevelRolik && !(mEpisode && mEpisode->GetMode() == kEpisodModeFadeToClip))
    {
        // The running value goes below 0 during the tail, hence the clamp. The clip's alpha is put
        // back to 1 after drawing, so the fade does not stay on the object.
        mLevelRolik->SetAlpha(std::clamp(mClipFrameAlpha, 0.0f, 1.0f));
        mLevelRolik->Render();
        mLevelRolik->SetAlpha(1.0f);
    }
    if (mGamePanel && GetFrontEvent() != BACK_EVENT_MINI_GAME)
        mGamePanel->RenderPredmetInHand();
}

int CBaseLevel::UpdatePicking(float dt, qelgame::CMouseCursor* cursor)
{
    return UpdateInput(dt, cursor, 0);
}

void CBaseLevel::ResetCursor()
{
    if (mGamePanel)
        mGamePanel->SetCursorKind(0, nullptr, nullptr);
}

void CBaseLevel::UpdateHook(float) {}

int CBaseLevel::UpdateSceneObjects(float dt)
{
    UpdateObjects(dt);
    return 0;
}

// A reduced step that moves objects, scene, camera and panel animations but does no picking and
// leaves events, sparkles, glows and delayed lines where they are.
int CBaseLevel::UpdatePassive(float dt, qelgame::CMouseCursor* cursor)
{
    UpdateObjects(dt);
    UpdateScene(dt, nullptr);
    UpdateCamera(dt, 1);
    if (mGamePanel)
        mGamePanel->UpdateAnimations(dt, cursor);
    return 0;
}

// Draws just the lower object pass and the panel. The upper pass, dialogs, hint window and screen
// fade are left out, and mNoPanel is not looked at.
int CBaseLevel::RenderLight()
{
    RenderObjects(0);
    if (mGamePanel)
    {
        mGamePanel->Render();
        mGamePanel->RenderEffects();
    }
    return 0;
}

// The flag is set for one Render call and cleared straight after, so the next normal frame has its
// panel again.
int CBaseLevel::RenderNoPanel()
{
    mNoPanel = 1;
    Render();
    mNoPanel = 0;
    return 0;
}

void CBaseLevel::OnStarted()
{
    if (mOpenRegion)
        mOpenRegion->OnRegionStart();
}

int CBaseLevel::IsOverlayShown()
{
    return mOverlayShown;
}

void CBaseLevel::SetOverlayShown(int shown)
{
    mOverlayShown = shown;
}

// ---- Life cycle ----

int CBaseLevel::Load(int flags)
{
    return CBaseBack::Load(flags);
}

int CBaseLevel::LoadBack(const wchar_t* scenePath)
{
    return CBaseBack::LoadBack(scenePath);
}

int CBaseLevel::Release()
{
    // The regions belong to the story data's list: the level only forgets them.
    mRegionMap.clear();
    mPortalTargets.clear();
    mPortalArrows.clear();
    return 0;
}

// Unloads the regions first, while the level itself is still loaded, then fades the leftover
// sounds and ends with the base. The regions are copied out so that a change to the map during
// their unloading can't break the loop.
int CBaseLevel::UnLoad(int flags)
{
    std::vector<CBaseRegion*> regions;
    for (const auto& [name, region] : mRegionMap)
        regions.push_back(region);
    for (CBaseRegion* region : regions)
    {
        if (region)
            region->UnLoad(3);
    }
    qelgame::CGameCore* core = GetCore();
    qelgame::CGameSoundSystem* sound = core ? core->GetSound() : nullptr;
    if (sound)
    {
        for (const wchar_t* name : kUnloadFadedSounds)
        {
            if (sound->GetState(name) == qelgame::CGameSoundSystem::SOUND_PLAYING)
                sound->Stop(name, 2.0f);
        }
    }
    return CBaseBack::UnLoad(flags);
}

// Binds the level to an episode and rebuilds the region map from the names in this level's logic
// record. Returns 0 if the base refuses, there is no logic, or the profile has no record under
// GetName(); in the last two cases the map is left empty.
int CBaseLevel::InitEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    if (!CBaseBack::InitEpisod(episode, parent))
        return 0;
    mRegionObjectName.clear();
    mMiniGame = nullptr;
    mOpenRegion = nullptr;
    mRegionMap.clear();
    if (!mLogic)
        return 0;
    SBackLogic* info = nullptr;
    if (!mCurrentProfile.LogicInfo.FindBackLogic(GetName(), info) || !info)
    {
        GAME_LOG_ERROR(L"No find info sadanies back %s", GetName());
        return 0;
    }
    // The names first: binding a region must not leave us walking a map it changed.
    std::vector<std::wstring> names;
    for (const auto& [name, end] : info->RegionEnd)
        names.push_back(name);
    for (const std::wstring& name : names)
    {
        CBaseRegion* region = mLogic->FindRegion(name);
        // A name the logic doesn't know is skipped without failing the level, so the regions in
        // the map are those that were really found.
        if (!region)
            continue;
        region->InitEpisod(episode, this);
        mRegionMap.emplace(name, region);
    }
    return 1;
}

// The episode is stored before binding and stays stored even if InitEpisod returns 0. UpdateScene
// and RenderClipFrame read its mode from here.
int CBaseLevel::AttachEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    mEpisode = episode;
    return InitEpisod(episode, parent);
}

// Order matters: old pointers are dropped, the panel is reset and its particle systems borrowed,
// then the base starts, then the regions, and portals come last. A 0 from the base or from a
// region stops the start at that point, so the later steps are not done.
int CBaseLevel::StartBack(int flags)
{
    if (mDialogManager)
        mDialogManager->Stop();
    // Cleared first so that, with no panel to borrow from, they stay null. AddSparkle then refuses
    // new sparkles, and Update and Render skip the systems.
    mPanelParticles = nullptr;
    mPanelParticles2 = nullptr;
    mRegionObjectName.clear();

    mHintWindow = mHintMenu;
    if (mHintWindow)
        mHintWindow->Hide(1, 0.0f);

    if (mGamePanel)
    {
        mGamePanel->Reset();
        BorrowPanelParticles(mGamePanel->GetSceneParticles(), mGamePanel->GetSceneParticles2());
    }

    mMiniGame = nullptr;
    mOpenRegion = nullptr;
    mPortalArrows.clear();

    if (!CBaseBack::StartBack(flags))
        return 0;

    // A region's start runs its actions: walk a copy of the map.
    std::vector<CBaseRegion*> regions;
    for (const auto& [name, region] : mRegionMap)
        regions.push_back(region);
    for (CBaseRegion* region : regions)
    {
        // A null region is passed over, but one that fails to start fails the whole level, and
        // those after it are not started.
        if (region && !region->StartBack(0))
            return 0;
    }

    RefreshRegions();
    StartPortals();
    // Full alpha is where the countdown in UpdateScene begins; without it a restarted level would
    // go on from the old value.
    mClipFrameAlpha = 1.0f;
    return 1;
}

// ---- Actions ----

bool CBaseLevel::FindAction(const wchar_t* name, SAction*& action)
{
    if (!name)
        return false;
    // True guarantees a non-null pointer. It points at the live action in the profile, not at a
    // copy, so what is written through it stays in the task state.
    return mCurrentProfile.LogicInfo.Actions.FindBackAction(GetName(), name, action) && action;
}

// Runs or queries an action by name. A negative answer from the regions means none of them holds
// it; 0 or more is a real answer. An action with Ref above 1 takes the counted path, others the
// plain one.
int CBaseLevel::RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    if (!name)
        return 0;
    const bool lineQuery = query && runType == ACTION_RUN_QUERY;
    const actionrun::SActionRunner runner = Runner();
    // Checked before the regions are asked, so a refused call has no effect on them either.
    if (actionrun::RefusesRecursion(name, runType, query, runner))
        return 0;

    // A region's run may change the map: ask a copy.
    std::vector<CBaseRegion*> regions;
    for (const auto& [regionName, region] : mRegionMap)
        regions.push_back(region);
    // The regions first (AskEach).
    auto askRegions = [&]() { return actionrun::AskEach(regions, name, runType, query, mask); };

    SAction* found = nullptr;
    if (!FindAction(name, found))
    {
        const int regionAnswer = askRegions();
        if (regionAnswer >= 0)
            return regionAnswer;
        // Nobody holds it: a line query says no, a region scan goes on; neither reaches the hook.
        return actionrun::RunUnknownAction(name, runType, query, runner);
    }

    // The lines run from a copy: they may change the task state the action lives in. The run
    // counter is written back to the live action afterwards.
    SAction action = *found;
    // Queries and region scans only look, so they must not use up a run.
    const bool countsRuns = runType != ACTION_RUN_QUERY && runType != ACTION_RUN_REGION_SCAN;

    if (action.Ref > 1)
    {
        if (lineQuery)
        {
            const int regionAnswer = askRegions();
            // Only a yes ends a line query here. A no, or no answer, still leaves the level's own
            // blocks to be searched.
            if (regionAnswer == 1)
                return 1;
        }
        const int result = actionrun::RunBlocks(name, action, runType, query, mask, runner.fireRefBlock);
        // A line query is reduced to a strict yes or no, whatever value the blocks gave back.
        if (lineQuery)
            return result == 1 ? 1 : 0;
        if (countsRuns)
        {
            // The lines may have changed the live action: count down only what is still above 1.
            SAction* live = nullptr;
            // The action is looked up again because the earlier pointer may be out of date after
            // the lines have run. A Ref of 3 goes to 2 and then to 1, so the third run takes the
            // plain path.
            if (FindAction(name, live) && live && live->Ref > 1)
                --live->Ref;
        }
        return 0;
    }

    // On the plain path an answer from a region, even 0, replaces the level's own lines.
    const int regionAnswer = askRegions();
    if (regionAnswer >= 0)
        return regionAnswer;

    return actionrun::RunPlainAction(name, action, runType, query, mask, runner);
}

// Handles region and hint lines of normal runs and region scans; other run types go straight to
// the base. Apart from the early returns, a line handled here is passed on to the base as well.
int CBaseLevel::ExecuteActionLine(SActionLine& line, int runType, int recompute)
{
    if (runType != ACTION_RUN_NORMAL && runType != ACTION_RUN_REGION_SCAN)
        return CBaseBack::ExecuteActionLine(line, runType, recompute);

    // A fixed part plus a random one: time 1 and time2 2 with a RandomFloat of 0.5 give a delay of
    // 2 seconds.
    if (recompute)
        line.delay = line.time + line.time2 * RandomFloat();
    // In a normal run a delayed line goes into mPendingLines and counts as done. A region scan
    // ignores the delay, as it needs its answer now.
    if (runType == ACTION_RUN_NORMAL && line.delay > 0.0f)
    {
        actionrun::QueueLine(mPendingLines, line, runType);
        return 1;
    }

    if (line.verb == EActionName::Run && line.object == EActionType::Region)
    {
        // A scan just notes which region the line would open and returns before anything is opened
        // or queued.
        if (runType == ACTION_RUN_REGION_SCAN)
        {
            mScanRegionName = line.par1;
            return 1;
        }
        // Stored before OpenRegion is called, so the name is already in place while the region
        // opens. An empty par2 keeps the earlier name.
        if (!line.par2.empty())
            mRegionObjectName = line.par2;
        // The event is queued only if the region did open; otherwise the queue would hold an event
        // with no region to show.
        if (OpenRegion(line.par1.c_str(), line.par_i2 != 1, line.par_i3 == 1, !line.par2.empty()))
            QueueEvent(BACK_EVENT_REGION_OPEN, 0);
    }
    else if (line.verb == EActionName::Run && line.object == EActionType::Hint &&
             runType == ACTION_RUN_NORMAL)
    {
        // Only in a real run: a region scan must not move the panel's hint.
        if (mGamePanel)
            mGamePanel->StopHints();
        const int index = IndexByAnyName(line.par1.c_str());
        if (index >= 0)
            ShowHintOnObject(index, nullptr, 0);
    }
    // The delay is drawn once, here.
    return CBaseBack::ExecuteActionLine(line, runType, 0);
}

int CBaseLevel::RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    return CBaseBack::RunActionE(name, runType, query, mask);
}

int CBaseLevel::CheckCondition(const SActionCondition& condition, const SAction& action)
{
    return CBaseBack::CheckCondition(condition, action);
}

int CBaseLevel::GetFrontEvent()
{
    return CBaseBack::GetFrontEvent();
}

// Whether the queue is idle is tested before the push, since it can't be empty afterwards. The
// flag goes only to an event started right away; one that has to wait is stored by its code alone.
void CBaseLevel::QueueEvent(int code, int flag)
{
    const bool idle = mEventQueue.empty();
    mEventQueue.push_back(code);
    if (idle)
        StartEvent(flag);
}

void CBaseLevel::UpdateObjects(float dt)
{
    CBaseBack::UpdateObjects(dt);
}

// ---- Object commands ----

void CBaseLevel::UpdateObj(const wchar_t* name, int value)
{
    // This and the object commands after it hand their arguments to CBaseBack unchanged and do not
    // pass them on to the regions.
    CBaseBack::UpdateObj(name, value);
}

void CBaseLevel::Render2DObj(const wchar_t* name, int value)
{
    CBaseBack::Render2DObj(name, value);
}

void CBaseLevel::TopRenderObj(const wchar_t* name, int value)
{
    CBaseBack::TopRenderObj(name, value);
}

void CBaseLevel::VisibleObj(const wchar_t* name, int value, const wchar_t* par, int reload)
{
    CBaseBack::VisibleObj(name, value, par, reload);
}

void CBaseLevel::VisibleObjTri(const wchar_t* name, int value)
{
    CBaseBack::VisibleObjTri(name, value);
}

void CBaseLevel::VisibleMaskObj(const wchar_t* mask, int value, const wchar_t* par, int reload, int from,
                                int to)
{
    CBaseBack::VisibleMaskObj(mask, value, par, reload, from, to);
}

void CBaseLevel::VisibleMaskObjTri(const wchar_t* mask, int value, int from, int to)
{
    CBaseBack::VisibleMaskObjTri(mask, value, from, to);
}

bool CBaseLevel::IsUpdateObj(const wchar_t* name)
{
    return CBaseBack::IsUpdateObj(name);
}

bool CBaseLevel::IsVisibleObj(const wchar_t* name)
{
    return CBaseBack::IsVisibleObj(name);
}

bool CBaseLevel::IsVisibleObjTri(const wchar_t* name)
{
    return CBaseBack::IsVisibleObjTri(name);
}

// Tells every bound region about the item on the cursor, not just the open one. The copy keeps the
// loop valid if a region's reaction changes the map.
void CBaseLevel::OnCursorItem(const wchar_t* itemName)
{
    std::vector<CBaseRegion*> regions;
    for (const auto& [name, region] : mRegionMap)
        regions.push_back(region);
    for (CBaseRegion* region : regions)
    {
        if (region)
            region->OnCursorItem(itemName);
    }
}
