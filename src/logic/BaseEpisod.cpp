/*
 * Runs one episode as a state machine over scenes, clips, mini games and overlay windows. Requests
 * are written to mNewMode; UpdateMode does the entry work and moves mMode, either at once or after
 * Render has drawn the frame. mSavedMode holds what follows a fade-out or a menu, and mOpeningBack
 * the scene the next fade-in loads. Init or Restore gathers the scenes named in the task state,
 * and Start then runs the opening action and takes up the first request. The task state sits in
 * the global mCurrentProfile, which also decides when the episode is over.
 */
#include "src/logic/BaseEpisod.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GManagerAmbientSound.h"
#include "engine/sound/GManagerSound.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/interface/Dnevnik.h"
#include "src/interface/GamePanel.h"
#include "src/interface/Library.h"
#include "src/interface/Map.h"
#include "src/logic/Logic.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"

namespace
{
// Scene and clip transitions: 0.5 s.
constexpr float kSceneFadeSpeed = 2.0f;
constexpr const wchar_t* kBack19Path = L"Data\\Level\\Back_19.xml";

// A reference into the global profile, not a copy, so callers see changes that actions make
// between two calls.
SLogicInfo& TaskState()
{
    return mCurrentProfile.LogicInfo;
}

void SaveCurrentProfile()
{
    if (mUserProfiles)
        mUserProfiles->SaveUser(mCurrentProfile);
}

// The overlay windows by their opening mode.
struct SOverlay
{
    // The first of three consecutive modes: opening, open, closing. The code reaches the others as
    // open + 1 and open + 2, so the mode values must stay adjacent.
    int open;
    bool playsSound;
};
// An overlay left out of this table is neither updated nor drawn, since both go through OverlayOf.
constexpr SOverlay kOverlays[] = {
    {EPISOD_MODE_DNEVNIK_OPEN, true},
    {EPISOD_MODE_MAP_OPEN, true},
    {EPISOD_MODE_LIBRARY_OPEN, false},
};

// The opening mode of the overlay a mode belongs to, or 0.
int OverlayOf(int mode)
{
    for (const SOverlay& o : kOverlays)
    {
        if (mode >= o.open && mode <= o.open + 2)
            return o.open;
    }
    return 0;
}
} // namespace

CBaseEpisod::CBaseEpisod() = default;

CBaseEpisod::~CBaseEpisod()
{
    Release();
}

// Returns the first scene whose name matches, or null when no gathered scene has it; callers take
// null as nowhere to go.
CBaseLevel* CBaseEpisod::FindBack(const std::wstring& name) const
{
    for (CBaseLevel* back : mBacks)
    {
        if (back && qelcore::StrICmpAscii(back->GetName(), name) == 0)
            return back;
    }
    return nullptr;
}

// The old managers are destroyed before the new ones are made, so the two sets do not exist side
// by side on one sound system.
void CBaseEpisod::ResetSoundManagers()
{
    mSounds.reset();
    mAmbientSounds.reset();
    mMusikSounds.reset();
    mSounds = std::make_unique<qelgame::CGManagerSound>(mGameCore, mSoundSys);
    mAmbientSounds = std::make_unique<qelgame::CGManagerAmbientSound>(mGameCore, mSoundSys);
    mMusikSounds = std::make_unique<qelgame::CGManagerAmbientSound>(mGameCore, mSoundSys);
}

// Fills mBacks with the levels named in the task state; a name without a level is passed over
// silently. Restore attaches the scenes, Init initialises them. The first scene that refuses to
// join empties the list and fails the whole call.
bool CBaseEpisod::CollectBacks(bool attach)
{
    mBacks.clear();
    // A scene joining the episode may run actions that change the task state: walk a copy of the names.
    std::vector<std::wstring> names;
    for (const auto& [name, logic] : TaskState().Backs)
        names.push_back(name);
    for (const std::wstring& name : names)
    {
        for (CBaseLevel* level : mLevels)
        {
            if (!level || qelcore::StrICmpAscii(level->GetName(), name) != 0)
                continue;
            // Listed before it joins, so a FindBack made while the scene is joining already finds
            // it.
            mBacks.push_back(level);
            const int joined = attach ? level->AttachEpisod(this, nullptr) : level->InitEpisod(this, nullptr);
            if (!joined)
            {
                mBacks.clear();
                return false;
            }
        }
    }
    return true;
}

// Starts the episode afresh. Answers 0 when a scene does not join, or when End is below 1 and
// there is no scene left to finish.
int CBaseEpisod::Init()
{
    mName = TaskState().EpisodName;
    StopMusic(1.0f, 0);
    mMusicNames.clear();
    mMusicFrom = mMusicTo = mMusicTime = mMusicElapsed = 1.0f;
    mBacks.clear();
    // Current and requested mode start out equal, so UpdateMode has nothing to do until something
    // asks for a mode.
    mMode = mNextOverlay = mNewMode = mSavedMode = 0;
    mBack = mOpeningBack = nullptr;
    mHogFlag = 0;
    // All three managers are made anew: a manager kept from a previous run would play on.
    ResetSoundManagers();
    if (mGamePanel)
        mGamePanel->ClearPredmets();
    if (!CollectBacks(false))
        return 0;
    if (TaskState().End < 1 && AreBacksDone())
        return 0;
    if (mGamePanel)
        mFadeObject = mGamePanel->GetAlphaEkran();
    // Runs last, when the scenes have joined and the fade object is set.
    RunAction(L"a_init", 0, nullptr, -1);
    return 1;
}

// Takes up a saved episode: the scenes are attached instead of initialised, and the last visited
// one is queued for a fade-in. That scene is loaded only when UpdateMode takes up the request.
// Unlike Init, this keeps the music names and the music timing.
int CBaseEpisod::Restore()
{
    if (mGamePanel)
        mGamePanel->SetEpisod(this);
    mName = TaskState().EpisodName;
    ResetSoundManagers();
    mBacks.clear();
    mMode = mNewMode = mSavedMode = mNextOverlay = 0;
    mBack = mOpeningBack = nullptr;
    mHogFlag = 0;
    if (!CollectBacks(true))
        return 0;
    if (TaskState().End < 1 && AreBacksDone())
        return 0;
    if (mGamePanel)
        mFadeObject = mGamePanel->GetAlphaEkran();
    if (!TaskState().LastBack.empty())
    {
        mOpeningBack = FindBack(TaskState().LastBack);
        // Carried over so that the fade-in starts the scene with 9 instead of 1 when the flag was
        // set.
        mHogFlag = TaskState().HogFlag;
        if (mOpeningBack)
        {
            mSavedMode = EPISOD_MODE_FADE_IN;
            mNewMode = EPISOD_MODE_FADE_IN;
            if (mGamePanel)
                mGamePanel->ReleasePredmet(0);
            // mBack is still null here, so the action goes straight to the scene that is about to
            // open.
            mOpeningBack->RunActionE(L"a_global_ambient", 0, nullptr, -1);
        }
        else
            mNewMode = EPISOD_MODE_NONE;
    }
    return 1;
}

// Clears old ambients, sounds and any pending action before a_episod_start, so that what this
// action sets up is not wiped. The requested mode is taken up at once; false means that no change
// was waiting.
bool CBaseEpisod::Start()
{
    if (mGamePanel)
        mGamePanel->SetEpisod(this);
    mGlobalAmbients.clear();
    mChanged = 1;
    if (mAmbientSounds)
        mAmbientSounds->Reset();
    if (mMusikSounds)
        mMusikSounds->Reset();
    if (mSounds)
        mSounds->Reset();
    mPendingAction.clear();
    RunAction(L"a_episod_start", 0, nullptr, -1);
    const int track = mCurrentProfile.MusicTrack;
    // The saved index may not fit the present list; outside 0 to size - 1 the music values stay as
    // they are. Equal from and to volumes leave no difference to fade over.
    if (track >= 0 && track < static_cast<int>(mMusicNames.size()))
    {
        mMusicFrom = mMusicTo = mCurrentProfile.MusicFadeVolume;
        mMusicTime = mMusicElapsed = 1.0f;
        mCurrentProfile.MusicRestartTime = 3.0f;
    }
    return UpdateMode() != 0;
}

// Without a fade object only the picture is lost: mFadeAlpha still runs, so the modes that wait
// for a fade go on as usual.
void CBaseEpisod::SetFadeMeshAlpha()
{
    if (mFadeObject)
        mFadeObject->GetMesh()->SetAlphaAll(mFadeAlpha);
}

// The scene fades in because its cover fades out: alpha falls from 1 to 0 at speed per second, so
// speed 2 takes half a second.
void CBaseEpisod::StartFadeIn(float speed)
{
    mFadeDir = -1;
    mFadeSpeed = speed;
    mFadeAlpha = 1.0f;
    SetFadeMeshAlpha();
}

// Covers the picture: alpha climbs from 0 to 1, the reverse of StartFadeIn.
void CBaseEpisod::StartFadeOut(float speed)
{
    mFadeDir = 1;
    mFadeSpeed = speed;
    mFadeAlpha = 0.0f;
    SetFadeMeshAlpha();
}

// Answers 1 while the fade runs and 0 when it has ended or none was started, so a missing fade
// counts as a finished one. At speed 2 and dt 0.3 a fade-out goes to 0.6, then to 1.2, which is
// cut to 1 and ends it.
int CBaseEpisod::UpdateFade(float dt)
{
    if (mFadeDir == 0)
        return 0;
    int running = 1;
    mFadeAlpha += static_cast<float>(mFadeDir) * mFadeSpeed * dt;
    if (mFadeDir > 0 && mFadeAlpha >= 1.0f)
    {
        mFadeAlpha = 1.0f;
        mFadeDir = 0;
        running = 0;
    }
    else if (mFadeDir < 0 && mFadeAlpha <= 0.0f)
    {
        mFadeAlpha = 0.0f;
        mFadeDir = 0;
        running = 0;
    }
    SetFadeMeshAlpha();
    return running;
}

void CBaseEpisod::RenderFade()
{
    // Once the fade has ended the cover is no longer drawn, even if its alpha stopped at 1.
    if (mFadeDir != 0 && mFadeObject)
        mFadeObject->Render();
}

// Answers true for an empty list as well; null entries are passed over.
bool CBaseEpisod::AreBacksDone() const
{
    for (CBaseLevel* back : mBacks)
    {
        if (back && !TaskState().IsBackEnd(back->GetName()))
            return false;
    }
    return true;
}

bool CBaseEpisod::IsEpisodEnd() const
{
    // An End of 1 or more holds the episode open even when all its scenes are done.
    return TaskState().End < 1 && AreBacksDone();
}

// The scene fades out first; the mini game waits in mSavedMode, which the end of the fade-out
// turns into the next request. An unknown name answers 0 and asks for no mode, but mMiniGame is
// null afterwards.
int CBaseEpisod::SelectMiniGame(const std::wstring& name)
{
    mMiniGame = mLogic ? mLogic->FindMiniGame(name) : nullptr;
    if (!mMiniGame)
        return 0;
    mNewMode = EPISOD_MODE_FADE_OUT;
    mSavedMode = EPISOD_MODE_MINI_GAME;
    return 1;
}

bool CBaseEpisod::IsBackActive() const
{
    // These are bare mode numbers, so renumbering the modes means changing them here too;
    // EndAllEvents and Release depend on the answer.
    return (mMode >= 1 && mMode <= 3) || (mMode >= 7 && mMode <= 9) || (mMode >= 11 && mMode <= 14);
}

int CBaseEpisod::GetBackEventType() const
{
    return mBack ? mBack->GetFrontEvent() : 0;
}

int CBaseEpisod::ClickHint()
{
    if (mMode != EPISOD_MODE_PLAY || !mBack)
        return 0;
    // The queue is tested first, so the hint action does not run while the scene still has events
    // waiting.
    return mBack->IsEventQueueEmpty() && RunAction(L"a_gp_click_hint", 0, nullptr, -1) ? 1 : 0;
}

int CBaseEpisod::Hint()
{
    return mMode == EPISOD_MODE_PLAY && mBack ? mBack->Hint(0) : 0;
}

int CBaseEpisod::WhereTriVisible(const wchar_t* hitModelName) const
{
    return mBack ? mBack->WhereTriVisible(hitModelName) : 0;
}

bool CBaseEpisod::IsItemWindowShown() const
{
    return mBack && mBack->IsItemWindowShown();
}

bool CBaseEpisod::QueryBack() const
{
    // Relies on the modes from play to fade-out being consecutive. DrawCursorItem stands last, so
    // it is called only in that range and with a scene.
    return mMode >= EPISOD_MODE_PLAY && mMode <= EPISOD_MODE_FADE_OUT && mBack && mBack->DrawCursorItem();
}

bool CBaseEpisod::CanHint() const
{
    return mMode == EPISOD_MODE_PLAY && mBack && mBack->IsReadyForInput();
}

// Asks for a clip and switches at once instead of waiting for the end of Render. With fadeFirst
// the scene fades out before the clip is loaded; keep skips the music steps in ApplyRolikMode. An
// unknown name or a null clip changes nothing.
void CBaseEpisod::StartRolik(const std::wstring& name, int fadeFirst, int keep)
{
    auto it = mRoliki.find(name);
    if (it == mRoliki.end() || !it->second)
        return;
    mRolik = it->second;
    mRolik->SetKeepFlag(keep);
    mNewMode = fadeFirst ? EPISOD_MODE_ROLIK_FADE_OUT : EPISOD_MODE_ROLIK;
    UpdateMode();
}

// The present mode is kept in mSavedMode; Update asks for it again in the same step in which it
// reports the menu to its caller.
bool CBaseEpisod::RequestMenu()
{
    mSavedMode = mMode;
    mNewMode = EPISOD_MODE_MENU;
    return true;
}

bool CBaseEpisod::RequestGuide()
{
    mSavedMode = mMode;
    mNewMode = EPISOD_MODE_GUIDE;
    return true;
}

bool CBaseEpisod::RestoreMode()
{
    mNewMode = mSavedMode;
    return true;
}

// Pauses the scene's sounds and videos and mSounds, but not the episode's ambient and music
// managers. OpenOverlay calls it, and UpdateOverlay undoes it with UnPause when play resumes.
void CBaseEpisod::Pause()
{
    if (mBack)
    {
        mBack->PauseSounds();
        mBack->PauseVideoObjects();
    }
    if (mSounds)
        mSounds->PauseAll();
}

void CBaseEpisod::UnPause()
{
    if (mBack)
    {
        mBack->UnPauseSounds();
        mBack->UnPauseVideoObjects();
    }
    if (mSounds)
        mSounds->ResumeAll();
}

// Keeps music, ambience and scene sounds going while the scene itself stands still; it has an
// effect in play mode only.
void CBaseEpisod::UpdatePaused(float dt)
{
    if (mMode != EPISOD_MODE_PLAY)
        return;
    UpdateMusik(dt);
    UpdateAmbient(dt);
    if (mBack)
        mBack->UpdateBackSounds(dt);
}

void CBaseEpisod::SoundsDown()
{
    if (mBack)
    {
        mBack->EnableAmbientSounds();
        mBack->EnableMusik();
        mBack->StopAllSounds();
    }
    if (mAmbientSounds)
        mAmbientSounds->Enable(1);
    if (mMusikSounds)
        mMusikSounds->Enable(1);
    if (mSounds)
        mSounds->SetVolume(0.5f);
    StopMusic(1.0f, 0);
    StopGlobalAmbients();
}

// Drops what the current mode has loaded and silences the episode. OnLeave is not called and mMode
// keeps its value, so moving to another mode is left to the caller.
void CBaseEpisod::CloseCurrent()
{
    switch (mMode)
    {
    case EPISOD_MODE_ROLIK:
        if (mRolik)
        {
            mRolik->StopClip(1);
            mRolik->UnLoad(3);
        }
        if (mRenderSys)
            mRenderSys->SetZEnable(0);
        mRolik = nullptr;
        mLevelRolik = nullptr;
        break;
    case EPISOD_MODE_MINI_GAME:
        if (mMiniGame)
        {
            mMiniGame->Close();
            if (mRenderSys)
                mRenderSys->SetZEnable(0);
            mMiniGame->UnLoad(3);
        }
        mMiniGame = nullptr;
        break;
    case EPISOD_MODE_PLAY:
    case EPISOD_MODE_FADE_IN:
    case EPISOD_MODE_FADE_OUT:
    case EPISOD_MODE_MENU:
    case EPISOD_MODE_GUIDE:
        if (mBack)
        {
            mBack->StopAll();
            mBack->UnLoad(3);
        }
        mBack = nullptr;
        break;
    default:
        break;
    }
    if (mAmbientSounds)
        mAmbientSounds->Enable(0);
    if (mMusikSounds)
        mMusikSounds->Enable(0);
    if (mSounds)
        mSounds->SetVolume(0.0f);
    StopMusic(1.0f, 0);
    StopGlobalAmbients();
}

void CBaseEpisod::EndAllEvents()
{
    if (IsBackActive() && mBack)
        mBack->OnLeave();
    // Flushed between two OnLeave calls, so that whatever the lines hand to the scene is ended
    // too. The scene is tested again because it may have changed by then.
    FlushDelayedLines();
    if (IsBackActive() && mBack)
        mBack->OnLeave();
}

// Also runs from the destructor. Scenes, clips and mini games are unloaded but not deleted here,
// and the sound managers go only after them.
void CBaseEpisod::Release()
{
    StopMusic(1.0f, 0);
    StopGlobalAmbients();
    if ((mMode == EPISOD_MODE_FADE_OUT || IsBackActive()) && mBack)
    {
        mBack->UnLoad(3);
        mBack->DisableAmbientSounds();
        mBack->DisableMusik();
        mBack->StopAllSounds();
    }
    UnloadDeferred();
    if ((mMode == EPISOD_MODE_ROLIK || mMode == EPISOD_MODE_ROLIK_FADE_OUT) && mRolik)
    {
        mRolik->UnLoad(3);
        mRolik->StopClip(1);
    }
    if (mMode == EPISOD_MODE_MINI_GAME && mMiniGame)
    {
        mMiniGame->UnLoad(3);
        mMiniGame->Close();
    }
    mSounds.reset();
    mAmbientSounds.reset();
    mMusikSounds.reset();
    // The panel must not keep a deleted episode.
    if (mGamePanel && mGamePanel->GetEpisod() == this)
        mGamePanel->SetEpisod(nullptr);
}

void CBaseEpisod::UnloadDeferred()
{
    if (mDeferredUnload)
    {
        mDeferredUnload->UnLoad(2);
        mDeferredUnload = nullptr;
    }
}

// Pauses play and asks for the mode; the window itself opens when UpdateMode takes up the request.
// Clearing mNextOverlay keeps an earlier queued window from opening after this one.
void CBaseEpisod::OpenOverlay(int openingMode, const wchar_t* sound)
{
    mNextOverlay = 0;
    Pause();
    mNewMode = openingMode;
    if (sound && mSoundSys)
        mSoundSys->Play(sound, 0.0f, 1);
}

// Switches to the closing mode at once; UpdateOverlay then fades the window. A null window passes
// through the same mode, where it counts as already faded.
void CBaseEpisod::CloseOverlay(CMenuWindow* window, int closingMode)
{
    if (window)
        window->Close();
    mNewMode = closingMode;
    UpdateMode();
}

void CBaseEpisod::OpenDnevnik()
{
    OpenOverlay(EPISOD_MODE_DNEVNIK_OPEN, L"I_Otkrytie_dnevnika");
}

void CBaseEpisod::OpenMap()
{
    OpenOverlay(EPISOD_MODE_MAP_OPEN, L"I_Otkrytie_dnevnika");
}

void CBaseEpisod::OpenLibrary()
{
    OpenOverlay(EPISOD_MODE_LIBRARY_OPEN, nullptr);
}

void CBaseEpisod::CloseDnevnik()
{
    CloseOverlay(mDnevnik, EPISOD_MODE_DNEVNIK_CLOSE);
}

void CBaseEpisod::CloseMap()
{
    CloseOverlay(mMap, EPISOD_MODE_MAP_CLOSE);
}

void CBaseEpisod::CloseLibrary()
{
    CloseOverlay(mLibrary, EPISOD_MODE_LIBRARY_CLOSE);
}

void CBaseEpisod::ApplyRolikMode()
{
    mMode = EPISOD_MODE_ROLIK;
    if (!mRolik)
        return;
    const bool keep = mRolik->GetKeepFlag() != 0;
    // The scene is unloaded after this frame's drawing, never under its own update or action run; a
    // clip over the level keeps the scene whole, since play resumes there without loading it again.
    if (mBack && !mRolik->GetHideOnLevel())
        mDeferredUnload = mBack;
    // A clip that is not loaded is read from its XML, where 0 means failure. The return comes
    // before the fade, the sounds and the profile are touched.
    if (mRolik->IsLoaded())
        mRolik->Load(3);
    else if (mRolik->ReLoadFromXML(3) == 0)
    {
        GAME_LOG_ERROR(L"Load rolik %s", mRolik->GetName());
        return;
    }
    // Also serves as the mark of a clip over the level: when the clip ends with a scene present,
    // Update goes straight back to play instead of through a fade-in.
    mLevelRolik = mRolik->GetHideOnLevel() ? mRolik : nullptr;
    StartFadeIn(kSceneFadeSpeed);
    if (mBack)
    {
        mBack->DisableAmbientSounds();
        if (!keep)
            mBack->DisableMusik();
    }
    if (mAmbientSounds)
        mAmbientSounds->Enable(1);
    if (mMusikSounds && !keep)
        mMusikSounds->Enable(1);
    if (mSounds)
        mSounds->SetVolume(0.5f);
    if (!keep)
        StopMusic(3.0f, 0);
    // Saved before playback starts, so if the game is left during the clip, the next fade-in finds
    // the name and starts the clip again.
    mCurrentProfile.PlayingRolik = mRolik->GetName();
    SaveCurrentProfile();
    if (mRolik->ResetPlay() < 0)
        GAME_LOG_ERROR(L"Start rolik %s", mRolik->GetName());
}

// Does the entry work for mNewMode and answers 1, or 0 when no change is waiting. Calls can nest:
// a fade-in may start a clip, and StartRolik calls back into this method.
int CBaseEpisod::UpdateMode()
{
    if (mMode == mNewMode)
        return 0;
    // Update clears mMiniGame when the game closes by itself; this covers a mode change that comes
    // while it is still running.
    if (mMode == EPISOD_MODE_MINI_GAME && mMiniGame)
        mMiniGame->UnLoad(3);
    switch (mNewMode)
    {
    case EPISOD_MODE_FADE_IN:
    {
        mBack = mOpeningBack;
        if (!mBack)
        {
            mNewMode = mMode = EPISOD_MODE_NONE;
            return 1;
        }
        // Set before the scene starts, so an UpdateMode call made meanwhile finds nothing to do
        // unless another mode was asked for.
        mMode = EPISOD_MODE_FADE_IN;
        // Must come before Load: if the waiting scene is the one being opened, a later unload
        // would take away what was just loaded.
        UnloadDeferred();
        mBack->Load(1);
        if (mBack->StartBack(mHogFlag ? 9 : 1) <= 0)
        {
            GAME_LOG_ERROR(L"Start level %s", mBack->GetName());
            mBack->UnLoad(3);
            mMode = EPISOD_MODE_NONE;
            return 1;
        }
        // One line per visit: where play goes is readable from the log.
        GAME_LOG_INFO(L"Level %s started", mBack->GetName());
        if (mMap)
            mMap->SetCurrentLocation(mBack->GetScenePath());
        // Starting the scene can itself have started a clip; the item window then waits for a
        // later fade-in.
        if (mNewMode != EPISOD_MODE_ROLIK)
        {
            // An item held back while mHogFlag was set is shown and put into the profile now. The
            // name is cleared last, after both uses, so the item is given once.
            if (mHogFlag == 0 && !mCurrentProfile.AfterHogPredmet.empty())
            {
                mBack->QueueItemWindow(mCurrentProfile.AfterHogPredmet.c_str());
                mCurrentProfile.AddPredmet(mCurrentProfile.AfterHogPredmet, 0);
                mCurrentProfile.AfterHogPredmet.clear();
                mCurrentProfile.HogHintTimer = 0.0f;
            }
            // A name still stored here belongs to a clip that did not reach its end. StartRolik
            // moves both mode members before it returns.
            if (!mCurrentProfile.PlayingRolik.empty())
                StartRolik(mCurrentProfile.PlayingRolik, 0, 0);
        }
        StartFadeIn(kSceneFadeSpeed);
        // mNewMode, not a plain fade-in, because a clip started above may have moved it on.
        mMode = mNewMode;
        break;
    }
    case EPISOD_MODE_FADE_OUT:
        StartFadeOut(kSceneFadeSpeed);
        if (mBack)
        {
            mBack->EnableAmbientSounds();
            mBack->EnableMusik();
        }
        mMode = EPISOD_MODE_FADE_OUT;
        break;
    case EPISOD_MODE_ROLIK:
        ApplyRolikMode();
        break;
    case EPISOD_MODE_ROLIK_FADE_OUT:
        // The clip waits for the scene to fade out; mode 4 then loads and starts it.
        StartFadeOut(kSceneFadeSpeed);
        mMode = EPISOD_MODE_ROLIK_FADE_OUT;
        break;
    case EPISOD_MODE_MINI_GAME:
        if (mMiniGame)
        {
            mMiniGame->Load(3);
            if (mMiniGame->OnStart() < 0)
                GAME_LOG_ERROR(L"Start minigame %s", mMiniGame->GetName());
            else
            {
                if (mMiniGame->UsesAmbientSounds() && mAmbientSounds)
                    mAmbientSounds->Enable(1);
                if (mSounds)
                    mSounds->SetVolume(0.5f);
            }
        }
        mMode = EPISOD_MODE_MINI_GAME;
        break;
    case EPISOD_MODE_DNEVNIK_OPEN:
        if (mDnevnik)
        {
            mDnevnik->Open(this);
            mMode = EPISOD_MODE_DNEVNIK_OPEN;
        }
        break;
    case EPISOD_MODE_MAP_OPEN:
        if (mMap)
        {
            mMap->Open(this);
            mMode = EPISOD_MODE_MAP_OPEN;
        }
        break;
    case EPISOD_MODE_LIBRARY_OPEN:
        if (mLibrary)
        {
            mLibrary->Open(this);
            mMode = EPISOD_MODE_LIBRARY_OPEN;
        }
        break;
    default:
        // Play, menu, guide and the open and closing modes of the overlays need no entry work.
        mMode = mNewMode;
        break;
    }
    return 1;
}

// Takes one overlay through its three modes. Fade's answer ends the opening and the closing, and
// Update's answer ends the open state. Closing leads back to play or straight to the window in
// mNextOverlay. The scene's objects stand still meanwhile; only its ambient sounds are updated,
// and only during the two fades.
void CBaseEpisod::UpdateOverlay(float dt, qelgame::CMouseCursor* cursor)
{
    const int open = OverlayOf(mMode);
    const int step = mMode - open; // 0 opening, 1 open, 2 closing
    if (step != 1)
    {
        UpdateAmbient(dt);
        UpdateMusik(dt);
        if (mBack)
            mBack->UpdateAmbientSounds(dt);
    }
    int result = 0;
    if (step == 1)
    {
        if (open == EPISOD_MODE_DNEVNIK_OPEN && mDnevnik)
            result = mDnevnik->Update(dt, cursor);
        else if (open == EPISOD_MODE_MAP_OPEN && mMap)
            result = mMap->Update(dt, cursor);
        else if (open == EPISOD_MODE_LIBRARY_OPEN && mLibrary)
            result = mLibrary->Update(dt, cursor);
        if (result)
        {
            mNewMode = open + 2;
            UpdateMode();
        }
    }
    else
    {
        if (open == EPISOD_MODE_DNEVNIK_OPEN && mDnevnik)
            result = mDnevnik->Fade(dt);
        else if (open == EPISOD_MODE_MAP_OPEN && mMap)
            result = mMap->Fade(dt);
        else if (open == EPISOD_MODE_LIBRARY_OPEN && mLibrary)
            result = mLibrary->Fade(dt);
        // A missing window has nothing to fade.
        if (!OverlayOf(mMode) || (open == EPISOD_MODE_DNEVNIK_OPEN && !mDnevnik) ||
            (open == EPISOD_MODE_MAP_OPEN && !mMap) || (open == EPISOD_MODE_LIBRARY_OPEN && !mLibrary))
            result = 1;
        if (result)
        {
            if (step == 0)
                mNewMode = open + 1;
            else
            {
                // Set before the map's pending action and the next overlay, since either can
                // replace it with a request of its own.
                mNewMode = EPISOD_MODE_PLAY;
                if (open == EPISOD_MODE_MAP_OPEN && mMap && (result == 1 || result == 2))
                    mMap->RunPendingAction();
                // Going from one overlay to another skips UnPause, which runs only when play
                // follows. A window queued behind itself is not opened again: with next equal to
                // open, the last branch is taken.
                const int next = mNextOverlay;
                mNextOverlay = 0;
                if (next == EPISOD_MODE_DNEVNIK_OPEN && open != next)
                    OpenDnevnik();
                else if (next == EPISOD_MODE_MAP_OPEN && open != next)
                    OpenMap();
                else if (next == EPISOD_MODE_LIBRARY_OPEN && open != next)
                    OpenLibrary();
                else
                    UnPause();
            }
        }
    }
    if (mGamePanel)
        mGamePanel->Update(dt, cursor);
}

// The answer tells the caller what to do: 0 to go on, 1 when the episode is in mode none, 2 to
// show the menu, 3 to show the guide. Delayed lines, global ambients and music advance in every
// mode, before the mode's own work.
int CBaseEpisod::Update(float dt, qelgame::CMouseCursor* cursor)
{
    TickDelayedLines(dt);
    UpdateGlobalAmbients(dt);
    UpdateMusic(dt);
    switch (mMode)
    {
    case EPISOD_MODE_NONE:
        return 1;
    case EPISOD_MODE_PLAY:
    {
        UpdateAmbient(dt);
        UpdateMusik(dt);
        UpdateSounds();
        if (!mBack)
            return 0;
        if (!mPendingAction.empty())
        {
            // Copied and cleared before it runs, so that an action which queues another one does
            // not have it wiped.
            const std::wstring action = mPendingAction;
            mPendingAction.clear();
            RunAction(action.c_str(), 0, nullptr, -1);
        }
        const int r = mBack->Update(dt, cursor);
        // Start sets the flag, so the scene gets OnStarted after its first update in play, not
        // during the fade-in.
        if (mChanged)
        {
            mBack->OnStarted();
            mChanged = 0;
        }
        // A switch the frame asked for (the last task's clip, a scene to open) comes first: the end
        // is taken up once play is back in a scene.
        if (r == 0 && mMode == EPISOD_MODE_PLAY && mNewMode == EPISOD_MODE_PLAY && IsEpisodEnd())
        {
            if (mAmbientSounds)
                mAmbientSounds->Enable(1);
            if (mMusikSounds)
                mMusikSounds->Enable(1);
            if (mSounds)
                mSounds->SetVolume(0.5f);
            RunAction(L"end_episod", 0, nullptr, -1);
            mNewMode = EPISOD_MODE_FADE_OUT;
            // With none saved, the end of the fade-out leads to mode none, where Update answers 1.
            mSavedMode = EPISOD_MODE_NONE;
            if (mGamePanel)
                mGamePanel->ReleasePredmet(0);
            UpdateMode();
        }
        return 0;
    }
    case EPISOD_MODE_FADE_IN:
        // The closing action of a clip runs on the first step of the fade-in, on the newly loaded
        // scene, instead of waiting for play.
        if (!mPendingAction.empty())
        {
            const std::wstring action = mPendingAction;
            mPendingAction.clear();
            RunAction(action.c_str(), 0, nullptr, -1);
        }
        if (mBack)
            mBack->UpdateSceneObjects(dt);
        if (mLevelRolik)
            mLevelRolik->Update(dt, nullptr);
        // Only a request: the switch is made at the end of Render, so this frame is still drawn as
        // a fade-in.
        if (!UpdateFade(dt))
            mNewMode = EPISOD_MODE_PLAY;
        UpdateMusik(dt);
        UpdateAmbient(dt);
        UpdateSounds();
        return 0;
    case EPISOD_MODE_FADE_OUT:
    case EPISOD_MODE_ROLIK_FADE_OUT:
        if (mBack)
            mBack->UpdatePassive(dt, cursor);
        UpdateAmbient(dt);
        UpdateMusik(dt);
        UpdateSounds();
        if (UpdateFade(dt))
            return 0;
        // A clip skips the saving, OnLeave and unloading below; ApplyRolikMode decides whether the
        // scene is unloaded.
        if (mMode == EPISOD_MODE_ROLIK_FADE_OUT)
        {
            mNewMode = EPISOD_MODE_ROLIK;
            UpdateMode();
            return 0;
        }
        // Progress is saved before OnLeave and UnLoad, while the scene is still whole. A profile
        // without a name is not saved.
        if (mUserProfiles && !mCurrentProfile.Name.empty())
        {
            if (mLogic)
                mLogic->SaveProgress(0);
            SaveCurrentProfile();
        }
        if (mBack)
        {
            mBack->OnLeave();
            mBack->UnLoad(3);
        }
        // The target was stored along with the fade-out request: the mini game from
        // SelectMiniGame, or none at the end of the episode.
        mNewMode = mSavedMode;
        mSavedMode = EPISOD_MODE_NONE;
        UpdateMode();
        return 0;
    case EPISOD_MODE_ROLIK:
    {
        // The result is ignored: the clip plays while the cover is still clearing, and IsFinished
        // decides when to move on.
        UpdateFade(dt);
        if (!mRolik)
            return 0;
        mRolik->Update(dt, cursor);
        if (!mRolik->IsFinished())
            return 0;
        mOpeningBack = FindBack(TaskState().LastBack);
        if (mOpeningBack)
        {
            // Setting both members together makes UpdateMode see no change, so a scene that stayed
            // loaded under the clip is not loaded and started a second time.
            if (mLevelRolik && mBack)
                mMode = mNewMode = EPISOD_MODE_PLAY;
            else
                mNewMode = EPISOD_MODE_FADE_IN;
            mSavedMode = EPISOD_MODE_NONE;
        }
        else
            mNewMode = EPISOD_MODE_NONE;
        // A clip over the level stays loaded, because the fade-in still updates and draws it
        // through mLevelRolik.
        if (!mLevelRolik)
            mRolik->UnLoad(3);
        // Built while mRolik is still set; a clip named intro gives a_end_rolik_intro. The action
        // waits for the next play or fade-in step, when a scene is there to receive it.
        mPendingAction = std::wstring(L"a_end_rolik_") + mRolik->GetName();
        // An empty name marks the clip as played to its end, so the next fade-in does not start it
        // again.
        mCurrentProfile.PlayingRolik.clear();
        mRolik = nullptr;
        if (mBack)
        {
            mBack->StopAllAmbientSounds();
            mBack->StopAllMusik();
        }
        if (mAmbientSounds)
            mAmbientSounds->StopAll();
        if (mMusikSounds)
            mMusikSounds->StopAll();
        if (mBack && mBack->GetScenePath() == kBack19Path)
            mCurrentProfile.Back19ClipFlag = 1;
        return 0;
    }
    case EPISOD_MODE_MINI_GAME:
        if (!mMiniGame)
            return 0;
        if (!mMiniGame->UsesAmbientSounds())
            UpdateAmbient(dt);
        UpdateMusik(dt);
        mMiniGame->Update(dt, cursor);
        if (mMiniGame->IsClosed())
        {
            if (mRenderSys)
                mRenderSys->SetZEnable(0);
            // The way back is read from the task state, since the fade-out before the game
            // unloaded the old scene. If the name is not found, the episode goes to mode none.
            mOpeningBack = FindBack(TaskState().LastBack);
            mHogFlag = TaskState().HogFlag;
            if (mOpeningBack)
            {
                mNewMode = EPISOD_MODE_FADE_IN;
                mSavedMode = EPISOD_MODE_NONE;
            }
            else
                mNewMode = EPISOD_MODE_NONE;
            // Runs before the game is unloaded and dropped, as its name is still needed: a won
            // game named lock runs del_mini_lock. A game closed without a win runs nothing.
            if (mMiniGame->IsWin())
                RunAction((std::wstring(L"del_mini_") + mMiniGame->GetName()).c_str(), 0, nullptr, -1);
            if (mMiniGame->UsesAmbientSounds() && mAmbientSounds)
                mAmbientSounds->StopAll();
            mMiniGame->UnLoad(3);
            mMiniGame = nullptr;
        }
        return 0;
    case EPISOD_MODE_MENU:
        // The menu mode lasts a single update: the old mode is asked for again here, and the
        // answer 2 passes the menu on to the caller.
        mNewMode = mSavedMode;
        return 2;
    case EPISOD_MODE_GUIDE:
        mNewMode = mSavedMode;
        return 3;
    default:
        if (OverlayOf(mMode))
            UpdateOverlay(dt, cursor);
        return 0;
    }
}

void CBaseEpisod::RenderPanelTrio()
{
    if (!mGamePanel)
        return;
    mGamePanel->Render();
    mGamePanel->RenderEffects();
    // Drawn last, so that the item in hand lies over the panel and its effects.
    mGamePanel->RenderPredmetInHand();
}

// The mode is a parameter because under the menu or guide the window to draw is the one in
// mSavedMode. The scene is drawn beneath only while the window opens or closes, not while it is
// fully open.
void CBaseEpisod::RenderOverlay(int mode)
{
    const int open = OverlayOf(mode);
    if (mode != open + 1 && mBack)
        mBack->RenderNoPanel();
    if (open == EPISOD_MODE_DNEVNIK_OPEN && mDnevnik)
        mDnevnik->Render();
    else if (open == EPISOD_MODE_MAP_OPEN && mMap)
        mMap->Render();
    else if (open == EPISOD_MODE_LIBRARY_OPEN && mLibrary)
        mLibrary->Render();
    RenderPanelTrio();
}

int CBaseEpisod::Render()
{
    switch (mMode)
    {
    case EPISOD_MODE_PLAY:
        if (mBack)
            mBack->Render();
        break;
    case EPISOD_MODE_FADE_IN:
        if (mBack)
            mBack->RenderLight();
        // A clip over the level takes the place of the cover.
        if (mLevelRolik)
            mLevelRolik->Render();
        else if (mBack && mBack->IsOverlayShown())
            RenderFade();
        break;
    case EPISOD_MODE_FADE_OUT:
    case EPISOD_MODE_ROLIK_FADE_OUT:
        if (mBack)
            mBack->Render();
        RenderFade();
        break;
    case EPISOD_MODE_ROLIK:
        if (mRolik)
            mRolik->Render();
        else if (mLevelRolik)
            mLevelRolik->Render();
        RenderFade();
        if (mMiniGame)
            mMiniGame->Render();
        break;
    case EPISOD_MODE_MINI_GAME:
        if (mMiniGame)
            mMiniGame->Render();
        break;
    case EPISOD_MODE_MENU:
    case EPISOD_MODE_GUIDE:
        // Keeps the previous picture for the frame in which the menu or guide is asked for. Only
        // play and the three fully open overlays are redrawn; for other saved modes nothing is
        // drawn.
        if (mSavedMode == EPISOD_MODE_PLAY)
        {
            if (mBack)
                mBack->Render();
        }
        else if (mSavedMode == EPISOD_MODE_DNEVNIK || mSavedMode == EPISOD_MODE_MAP ||
                 mSavedMode == EPISOD_MODE_LIBRARY)
            RenderOverlay(mSavedMode);
        break;
    default:
        if (OverlayOf(mMode))
            RenderOverlay(mMode);
        break;
    }
    // The order matters: the frame is drawn in the mode it was updated in, then the switch is
    // made, and only then is a scene unloaded that this switch may have just set aside for a clip.
    UpdateMode();
    UnloadDeferred();
    return 0;
}
