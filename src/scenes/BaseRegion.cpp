/*
 * Runs a close-up region as a scene of its own inside a parent level, growing out of a point on
 * the level and shrinking back to it. StartBack prepares the animation, Update plays it and then
 * runs the scene, and a nonzero result from Update asks the level to close the region. The level
 * answers with Close and calls UpdateClosing until that returns 0. All of this turns on
 * mAnimState: 2 waits for the first cursor position, 1 is opening, 0 is open or at rest and -1 is
 * closing. Scripts ask for closing through mCloseResult, which StartBack resets.
 */
#include "src/scenes/BaseRegion.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIBaseObject.h"
#include "engine/gui/GUIForm.h"
#include "engine/objects/Camera.h"
#include "engine/objects/MouseCursor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/logic/Logic.h"
#include "src/playerdata/ActionLine.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <memory>

namespace
{
// The animations follow the sine from 0 to this angle, so they start fast and slow down towards
// the end.
constexpr float kHalfPi = 1.5707964f;
// Phase per second of the opening and closing animations (about 0.52 s each).
constexpr float kAnimRate = 3.0f;
// An open region sits this far down the z axis.
constexpr float kOpenOffsetZ = 50.0f;
// Scales the closing animation runs between.
constexpr float kCloseStartScale = 1.0f;
constexpr float kCloseEndScale = 0.3f;
// The close button's click bit, and the bit that keeps the scene from picking under it.
constexpr int kButtonClicked = 0x10;
constexpr int kButtonHovered = 0x01;
// The hint message whose close cross closes the region too.
constexpr const wchar_t* kCrossHint = L"HintKrestik";

void PlayByName(qelgame::CGameCore* core, const wchar_t* name)
{
    qelgame::CGameSoundSystem* sound = core ? core->GetSound() : nullptr;
    if (sound)
        sound->Play(name, 0.0f, 1);
}
} // namespace

CBaseRegion::CBaseRegion(qelgame::CGameCore* core) : CBaseBack(core) {}

CBaseRegion::~CBaseRegion()
{
    // The call is qualified because virtual dispatch in a destructor doesn't reach derived
    // classes; this class's own Release is the one that runs.
    CBaseRegion::Release();
}

// ---- Binding and start ----

int CBaseRegion::InitEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    if (!CBaseBack::InitEpisod(episode, parent) || !BindFrame(parent))
        return 0;
    // These are defaults; the level sets the task name, the frame and the drawing order anew each
    // time it opens the region.
    mTaskName.clear();
    mOpenFlag = 1;
    mFrameShown = 1;
    mRenderLate = 0;
    mOriginSet = 0;
    return 1;
}

// Binds the frame again as InitEpisod does, but leaves the task name and the flags as they are.
int CBaseRegion::AttachEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    return CBaseBack::AttachEpisod(episode, parent) && BindFrame(parent) ? 1 : 0;
}

bool CBaseRegion::BindFrame(CBaseBack* parent)
{
    mFrameForm = mRegionForm;
    if (!parent)
    {
        GAME_LOG_ERROR(L"Null parent back for region");
        return false;
    }
    // Without the frame form the region still runs; it just has no frame and no close button.
    mCloseButton = mFrameForm ? mFrameForm->GetChild(L"B_Close") : nullptr;
    return true;
}

int CBaseRegion::StartBack(int flags)
{
    if (mGamePanel)
        BorrowPanelParticles(mGamePanel->GetRegionParticles(), mGamePanel->GetRegionParticles2());
    // No stale point of an earlier visit: without a cursor the region grows from the centre.
    if (!mOriginSet)
        mOrigin = {};
    mAppear = 0.0f;
    mAnimState = 2;
    mPhase = 0.0f;
    // The region opens from half size to full size. Close sets its own pair of scales.
    mStartScale = 0.5f;
    mEndScale = 1.0f;
    mHintWindow = mHintMenu2;
    if (mHintWindow)
        mHintWindow->Hide(1, 0.0f);

    const int result = CBaseBack::StartBack(flags);

    SetRegionTransform(0.5f, 0.0f, kOpenOffsetZ);
    // A result left from the last visit would make Update close the region again as soon as it had
    // opened.
    mCloseResult = 0;
    // With a known origin the wait for a cursor is skipped and the opening starts from that point.
    if (mOriginSet)
    {
        mAnimState = 1;
        SetRegionTransform(0.5f, mOrigin.x, mOrigin.z);
    }
    if (mFrameForm)
        mFrameForm->SetWorldMatrix3D(mBackMatrix);
    SetEntriesAlpha(mAppear);
    ApplyBackMatrix();
    if (mCloseButton)
        mCloseButton->ClearState();

    const std::wstring parent = mParentBack ? mParentBack->GetName() : L"";
    const std::wstring name = GetName();
    // A region already marked as ended gets its remaining count stored again on entry, since its
    // contents may have changed since the last visit.
    if ((flags & 1) && mCurrentProfile.LogicInfo.IsRegionEnd(parent, name))
        mCurrentProfile.LogicInfo.SetRegionEnd(parent, name,
                                               CountMouseLeft(0) + CountPushLeft() + CountFindLeft());

    OnRegionStart();
    if (flags == 1)
        PlayByName(GetCore(), L"I_Otkrytie_okna");
    // The origin counts for one opening only. The point itself stays in mOrigin, because the
    // closing animation shrinks back to it.
    mOriginSet = 0;
    return result;
}

// Writes only the x and z scale and the x and z position, because the region lies flat in that
// plane. The other matrix cells keep their values.
void CBaseRegion::SetRegionTransform(float scale, float x, float z)
{
    mBackMatrix.m[0][0] = scale;
    mBackMatrix.m[2][2] = scale;
    mBackMatrix.m[3][0] = x;
    mBackMatrix.m[3][2] = z;
}

// ---- Frame ----

int CBaseRegion::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (mAnimState == 2)
    {
        // No origin: the region grows out of the cursor of its first update.
        if (cursor && mCamera)
        {
            // The converted 2D point lies in the scene's plane, so its y becomes the world z.
            qelmath::Vec2<float> position = cursor->GetPosition2D(1);
            mCamera->OrthoScreenToWorld(position, 1);
            mOrigin = {position.x, 0.0f, position.y};
        }
        else if (cursor)
        {
            const qelmath::Vec3<float> world = cursor->GetPosition3D(1);
            mOrigin = {world.x, 0.0f, world.z};
        }
        mBackMatrix.m[3][0] = mOrigin.x;
        mBackMatrix.m[3][2] = mOrigin.z;
        if (mFrameForm)
            mFrameForm->SetWorldMatrix3D(mBackMatrix);
        mAnimState = 1;
    }
    if (mAnimState == 1)
    {
        // At 3 per second the phase reaches the quarter turn after about 0.52 s. The last step is
        // clamped, so a long frame can't carry the region past its final place.
        mPhase += kAnimRate * dt;
        if (mPhase > kHalfPi)
        {
            mAnimState = 0;
            mPhase = kHalfPi;
            mAppear = 1.0f;
        }
        else
            mAppear = std::sin(mPhase);
        const float a = mAppear;
        if (mFrameForm)
            mFrameForm->SetAlpha(a);
        // Blends from the origin to the open position. At a = 0.5 the scale is 0.75, x is half the
        // origin's and z is half the origin's plus 25; at a = 1 it is scale 1, x 0 and z 50.
        SetRegionTransform(a * mEndScale + (1.0f - a) * mStartScale, (1.0f - a) * mOrigin.x,
                           (1.0f - a) * mOrigin.z + a * kOpenOffsetZ);
        if (mFrameForm)
            mFrameForm->SetWorldMatrix3D(mBackMatrix);
        SetEntriesAlpha(a);
        ApplyBackMatrix();
        UpdateObjects(dt);
        UpdateAmbientSounds(dt);
        UpdateMusik(dt);
        UpdateSounds();
        return 0;
    }
    // A closing region is driven by UpdateClosing, so a call here does nothing.
    if (mAnimState != 0)
        return 0;

    // A modal mini game takes the whole frame. A close request made meanwhile is kept and returned
    // once the game is no longer modal.
    if (IsModalMiniGame())
    {
        UpdateMiniGame(dt, cursor);
        return 0;
    }
    if (mCloseResult != 0)
        return mCloseResult;

    const std::wstring parent = mParentBack ? mParentBack->GetName() : L"";
    const bool fadesIdle = mShade.State != 1 && mShade.State != -1;
    // The region counts as finished only when no event, delayed line or fade is still running, so
    // the last script effects play out before it closes.
    if (mEventQueue.empty() && mPendingLines.empty() && mAlphaFades.empty() && fadesIdle &&
        mCurrentProfile.LogicInfo.IsRegionEnd(parent, GetName()) &&
        CountMouseLeft(0) + CountPushLeft() + CountFindLeft() == 0)
        return 3;

    int buttonEvents = 0;
    // The button works only with the frame shown, and not while the cursor is over the panel, so a
    // click there can't close the region.
    if (mCloseButton && mFrameShown && mGamePanel && !mGamePanel->IsCursorOver(cursor, 1))
    {
        mCloseButton->Update(dt, cursor);
        buttonEvents = mCloseButton->GetEvent();
        const bool clicked = (buttonEvents & kButtonClicked) != 0;
        if (clicked && mEventQueue.empty() && mPendingLines.empty())
            return 1;
        // While a script event runs only the cross of the hint message closes the region.
        if (clicked && !mEventQueue.empty() && mEventQueue.front() == BACK_EVENT_HINT_WINDOW && mHintMenu2 &&
            mHintMenu2->GetSelectedName() == kCrossHint)
        {
            HideHint(kCrossHint);
            mHintMenu2->Hide(1, 0.0f);
            return 1;
        }
    }

    if (mPanelParticles2)
        mPanelParticles2->Update(dt, nullptr);
    UpdatePendingLines(dt);
    UpdateInput(dt, cursor, buttonEvents & kButtonHovered);
    UpdateSparkles(dt);
    UpdateAlphaFades(dt, 1.0f);
    UpdatePathObjects(dt);
    UpdateCamera(dt, 0);
    UpdateScene(dt, cursor);
    UpdateMiniGame(dt, cursor);
    UpdateItemWindow(dt, 0);
    UpdatePauseEvent(dt);
    UpdateShade(dt);
    UpdateScreenFade(dt);
    UpdateGlows(dt);
    UpdateAmbientSounds(dt);
    UpdateMusik(dt);
    UpdateSounds();
    UpdateHintWindow(dt, cursor);
    return 0;
}

int CBaseRegion::Close(float delay)
{
    // Refused with 0 unless the region is at rest, so a second call can't restart the animation or
    // run the close action twice.
    if (mAnimState != 0)
        return 0;
    mAppear = 1.0f;
    mAnimState = -1;
    // A negative phase is the wait before the region shrinks.
    mPhase = -kAnimRate * delay;
    mStartScale = kCloseStartScale;
    mEndScale = kCloseEndScale;
    PlayByName(GetCore(), L"I_Zakrytie_okna");
    if (mGamePanel && mGamePanel->HasPredmetObjectInHand())
        mGamePanel->ReleasePredmet(1);
    RunActionE(L"close_region", ACTION_RUN_NORMAL, nullptr, -1);
    if (mGamePanel)
        mGamePanel->StopHints();
    return 1;
}

int CBaseRegion::UpdateClosing(float dt, qelgame::CMouseCursor* cursor)
{
    if (mAnimState != -1)
        return 0;
    mPhase += kAnimRate * dt;
    float fade = 1.0f;
    // Until the phase reaches 0 the region stays at full size and alpha while its objects go on
    // being updated.
    if (mPhase >= 0.0f)
    {
        float e = 1.0f;
        if (mPhase > kHalfPi)
        {
            mAnimState = 0;
            mPhase = kHalfPi;
        }
        else
            e = std::sin(mPhase);
        mAppear = 1.0f - e;
        if (mFrameForm)
            mFrameForm->SetAlpha(mAppear);
        // Runs the opening path backwards, but down to scale 0.3. At e = 0.5 the scale is 0.65 and
        // the region is halfway to the origin.
        SetRegionTransform(e * kCloseEndScale + (1.0f - e) * kCloseStartScale, e * mOrigin.x,
                           (1.0f - e) * kOpenOffsetZ + e * mOrigin.z);
        if (mFrameForm)
            mFrameForm->SetWorldMatrix3D(mBackMatrix);
        SetEntriesAlpha(mAppear);
        fade = mAppear;
    }
    UpdateAlphaFades(dt, fade);
    ApplyBackMatrix();
    UpdateObjects(dt);
    UpdateSparkles(dt);
    UpdateScene(dt, cursor);
    UpdateGlows(dt);
    if (mHintWindow)
        mHintWindow->Update(dt, cursor);
    // Returns 0 in the same frame the animation ends, which lets the level unload the region at
    // once.
    return mAnimState != 0 ? 1 : 0;
}

void CBaseRegion::UpdateScene(float dt, qelgame::CMouseCursor*)
{
    if (mPanelParticles2)
        mPanelParticles2->Update(dt, nullptr);
}

bool CBaseRegion::IsReadyForInput()
{
    // Nothing in the region can be used while it opens, waits to close or shrinks.
    if (mAnimState != 0)
        return false;
    return CBaseBack::IsReadyForInput();
}

void CBaseRegion::UpdateBackSounds(float dt)
{
    UpdateAmbientSounds(dt);
    UpdateMusik(dt);
}

// ---- Drawing ----

void CBaseRegion::DrawRegion()
{
    RenderObjects(0);
    if (mPanelParticles2 && mCurrentProfile.Difficulty != 2)
        mPanelParticles2->Render();
    if (mFrameForm && mFrameShown)
        mFrameForm->Render();
    // The result of RenderHints replaces the flag, so once the panel reports no hint the call
    // isn't made again until the flag is set.
    if (mHintOnObjectShown && mGamePanel)
        mHintOnObjectShown = mGamePanel->RenderHints(mBackMatrix);
    RenderShade();
    RenderZoomFrame();
}

int CBaseRegion::Render()
{
    // A modal mini game is drawn in place of the region.
    if (IsModalMiniGame())
    {
        RenderMiniGame();
        return 0;
    }
    if (mRenderLate)
        return 0;
    DrawRegion();
    return 0;
}

void CBaseRegion::RenderLate()
{
    // A late region is drawn here and skipped in Render, so it appears once per frame in either
    // case.
    if (mRenderLate)
        DrawRegion();
    RenderObjects(1);
    RenderItemWindow();
    RenderHintWindow();
    RenderMiniGame();
    RenderScreenFade();
}

void CBaseRegion::UnLoadRenderObjects()
{
    for (SBackObject& entry : mObjects)
    {
        if (entry.RenderObject)
            entry.RenderObject->UnLoad(2);
    }
}

// ---- Actions ----

int CBaseRegion::RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    return RunActionE(name, runType, query, mask);
}

bool CBaseRegion::FindAction(const wchar_t* name, SAction*& action)
{
    if (!name || !mParentBack)
        return false;
    // Region actions are filed under the level's name and the region's name together, so the same
    // action name may exist in several regions.
    return mCurrentProfile.LogicInfo.Actions.FindRegionAction(mParentBack->GetName(), GetName(), name,
                                                              action) &&
           action;
}

int CBaseRegion::ExecuteActionLine(SActionLine& line, int runType, int recompute)
{
    // Other run types, such as scans, only query the line, so delays, hints and close requests are
    // left out for them.
    if (runType != ACTION_RUN_NORMAL)
        return CBaseBack::ExecuteActionLine(line, runType, recompute);
    // The loader stores the spread of the delay, not its upper bound.
    if (recompute)
        line.delay = line.time + line.time2 * RandomFloat();
    if (line.delay > 0.0f)
    {
        SPendingLine pending;
        // The pending entry holds its own copy of the line, so it doesn't depend on the caller's
        // line staying alive or unchanged.
        pending.Line = std::make_shared<SActionLine>(line);
        pending.TimeLeft = line.delay;
        pending.RunType = runType;
        mPendingLines.push_back(std::move(pending));
        return 1;
    }
    if (line.verb == EActionName::Run && line.object == EActionType::Hint)
    {
        if (mGamePanel)
            mGamePanel->StopHints();
        const int index = IndexByAnyName(line.par1.c_str());
        if (index >= 0)
            ShowHintOnObject(index, nullptr, 0);
    }
    // The first request wins: once a result is set, later close lines don't change it.
    if (line.verb == EActionName::Close && line.object == EActionType::Region && mCloseResult == 0)
    {
        // The level knows 1 (close), 2 (closed at once) and 3 (finished); anything else would be
        // answered every frame with nobody to act on it.
        const int value = line.par_i1;
        // A value of 2 is kept as it is, 0 quietly becomes 1, and 5 is logged and becomes 1.
        if (value >= 1 && value <= 3)
            mCloseResult = value;
        else
        {
            if (value != 0)
                GAME_LOG_ERROR(L"Close region %s: unknown result %d, closing", GetName(), value);
            mCloseResult = 1;
        }
    }
    return CBaseBack::ExecuteActionLine(line, ACTION_RUN_NORMAL, 0);
}

// ---- Small operations ----

void CBaseRegion::ShowHintOnObjectByName(const wchar_t* name)
{
    const int index = IndexByAnyName(name);
    if (index >= 0)
        ShowHintOnObject(index, nullptr, 0);
}

void CBaseRegion::SetTaskName(const wchar_t* name)
{
    mTaskName = name ? name : L"";
}

const std::wstring& CBaseRegion::GetTaskName() const
{
    return mTaskName;
}

// An empty hook for derived regions. StartBack calls it after the region is placed and its
// remaining count is stored.
void CBaseRegion::OnRegionStart() {}

void CBaseRegion::SetOpenFlag(int value)
{
    mOpenFlag = value;
}

void CBaseRegion::SetFrameShown(int value)
{
    // Hiding the frame also turns off the close button, so such a region has to be closed by a
    // script or by being finished.
    mFrameShown = value;
}

void CBaseRegion::SetRenderLate(int value)
{
    mRenderLate = value;
}

void CBaseRegion::SetOpenOrigin(float x, float y, float z)
{
    // Must be called before StartBack, which uses the point and then clears the flag.
    mOrigin = {x, y, z};
    mOriginSet = 1;
}

int CBaseRegion::Release()
{
    // The form and its button are only forgotten, not deleted, because the region merely borrows
    // them.
    mFrameForm = nullptr;
    mCloseButton = nullptr;
    return CBaseBack::Release();
}
