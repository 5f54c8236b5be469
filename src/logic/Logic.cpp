// CLogic: construction and release, the step machine, the fades between the main menu and play, and
// the look-ups of the story data.

#include "src/logic/Logic.h"

#include "engine/base/StringUtil.h"
#include "engine/base/WideFormat.h"
#include "engine/gui/DialogManager.h"
#include "engine/gui/GUIForm.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/MainMenu.h"
#include "src/interface/PlayMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/puzzles/SceneFactory.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"

// Runs the story as a list of steps: StartGame finds the step to resume, a fade hides the menu,
// and StartStep turns that step into an episode, a clip or a mini-game. Update then advances
// whichever object mMode selects and calls NextStep when it finishes, while Render draws by the
// same mode. An InitEpisod step leaves its object in mEpisod for the CalculateEpisod step behind
// it, so the order of steps carries state. Progress is kept in mCurrentProfile, and screen changes
// are requested through mNewGameState. The scene, clip and mini-game lists must be filled before
// play starts.
CLogic* mLogic = nullptr;
std::vector<CBaseLevel*> mLevels;
std::vector<CBaseRegion*> mRegions;
std::vector<CBaseMiniGame*> mMiniGames;
std::map<std::wstring, CBaseRolik*, Utf16Less> mRoliki;
CBaseRolik* mLevelRolik = nullptr;
qelgame::CGUIForm* mRegionForm = nullptr;
qelgame::CDialogManager* mDialogManager = nullptr;

namespace
{
constexpr int kVkEscape = 27;
// The main story ends on reaching these steps; the bonus chapter on reaching kBonusEndStep.
constexpr int kMainEndSteps[] = {3, 4, 5};
// Like the numbers above, a zero-based position in mSteps, not a name: adding or removing an
// earlier step moves the endings unless these change too.
constexpr int kBonusEndStep = 6;
// Step 6 is also kBonusEndStep; StartStep tests for the ending first, so on route 2 the step acts
// as a replay step only while ExtrasReplay is set.
constexpr int kReplaySteps[] = {6, 7};

template <class T, std::size_t N> bool Contains(const T (&list)[N], int value)
{
    for (T v : list)
    {
        if (v == value)
            return true;
    }
    return false;
}

// Without mUserProfiles nothing is written and the progress stays only in mCurrentProfile.
void SaveCurrentProfile()
{
    if (mUserProfiles)
        mUserProfiles->SaveUser(mCurrentProfile);
}
} // namespace

CLogic::CLogic()
{
    // Drops the global pointer without deleting it, so no dialog manager may be held when a CLogic
    // is constructed.
    mDialogManager = nullptr;
}

CLogic::~CLogic()
{
    Release();
}

EActionName CLogic::ParseActionName(std::wstring_view text)
{
    return ActionNameFromKeyword(text);
}

EActionType CLogic::ParseActionType(std::wstring_view text)
{
    return ActionTypeFromKeyword(text);
}

EConditionName CLogic::ParseConditionName(std::wstring_view text)
{
    return ConditionNameFromKeyword(text);
}

EConditionType CLogic::ParseConditionType(std::wstring_view text)
{
    return ConditionTypeFromKeyword(text);
}

// Can be called more than once: each list is cleared and each owning pointer nulled after its
// delete, so the destructor's call after an explicit one frees nothing twice. The episode goes
// before the levels, clips and mini-games.
void CLogic::Release()
{
    mEpisodName.clear();
    mStepIndex = -1;
    mEpisodLogics.clear();
    mSteps.clear();
    DeleteEpisod();
    // mMiniGame, mRolik and mLevelRolik only point into the lists freed below, so they are nulled
    // and not deleted.
    mMiniGame = nullptr;
    mRolik = nullptr;
    for (CBaseLevel* level : mLevels)
        delete level;
    mLevels.clear();
    for (CBaseRegion* region : mRegions)
        delete region;
    mRegions.clear();
    for (CBaseMiniGame* game : mMiniGames)
        delete game;
    mMiniGames.clear();
    for (auto& [name, rolik] : mRoliki)
        delete rolik;
    mRoliki.clear();
    mLevelRolik = nullptr;
    delete mRegionForm;
    mRegionForm = nullptr;
    delete mDialogManager;
    mDialogManager = nullptr;
    mFindPredmets.clear();
    mPushPredmets.clear();
    mFreePredmets.clear();
}

void CLogic::DeleteEpisod()
{
    mEpisod.reset();
}

// Changes memory only; the cleared profile is stored by the next save. The index ends at -1, so a
// caller that plays on must set it afterwards, as StartGame does.
void CLogic::ResetProgress()
{
    mStepIndex = -1;
    mEpisodName.clear();
    mCurrentProfile.NameEpisod.clear();
    mCurrentProfile.NameStep.clear();
    mCurrentProfile.BackSaveInfos.clear();
    mCurrentProfile.Predmets.clear();
}

// Only picks the step and starts the fade. The step itself is started by Update in
// LOGIC_MODE_ENTER_PLAY once the fade has ended, so the menu stays on screen until it is covered.
int CLogic::StartGame()
{
    mStepIndex = -1;
    mEpisodName.clear();
    DeleteEpisod();
    mMiniGame = nullptr;
    mRolik = nullptr;
    // If the step list turns out empty, this value stays: it matches no case in Update or Render,
    // so neither does anything.
    mMode = mModeBeforePause = LOGIC_MODE_NONE;

    if (mCurrentProfile.NameStep.empty())
    {
        if (mSteps.empty())
        {
            GAME_LOG_ERROR(L"Empty steps logic.");
            return 0;
        }
        ResetProgress();
        mStepIndex = 0;
    }
    else
    {
        for (std::size_t i = 0; i < mSteps.size(); ++i)
        {
            // The saved position is a name, not an index, so it survives steps being moved in the
            // list. If two steps share a name, play resumes at the first.
            if (mSteps[i].NameStep == mCurrentProfile.NameStep)
            {
                mStepIndex = static_cast<int>(i);
                break;
            }
        }
        if (mStepIndex < 0)
        {
            if (mSteps.empty())
                return 0;
            GAME_LOG_ERROR(L"No find steps logic Name = %s", mCurrentProfile.NameStep.c_str());
            // A saved step that no longer exists costs the player the progress: the story begins
            // again at step 0.
            ResetProgress();
            mStepIndex = 0;
        }
    }
    if (mGamePanel)
    {
        // Without a panel the fade still runs on mFadeAlpha alone and merely draws nothing new, so
        // play starts after the same delay.
        mFadeObject = mGamePanel->GetAlphaEkran();
        mFadeAlpha = 0.0f;
        mFadeDir = 0;
    }
    mMode = LOGIC_MODE_ENTER_PLAY;
    StartFadeOut();
    return 1;
}

void CLogic::NextStep()
{
    ++mStepIndex;
    StartStep();
}

// The message needs one %s, filled with the step's Value. Call it while mStepIndex still stands on
// the failing step, since it reads that step and then moves on.
void CLogic::FailStep(const wchar_t* message)
{
    GAME_LOG_ERROR(message, mSteps[mStepIndex].Value.c_str());
    NextStep();
}

// Steps that finish at once or fail call NextStep, which comes back here, so one call can run
// through several steps until one sets a playing mode or the list ends.
void CLogic::StartStep()
{
    const bool valid = mStepIndex >= 0 && mStepIndex < static_cast<int>(mSteps.size());
    if (!valid)
    {
        // The story ran past its last step. A replay from the extras sits on the last steps, so
        // that is how every replay ends: no error then.
        LeaveGame();
        mInPlay = 0;
        if (!mCurrentProfile.ExtrasReplay || mCurrentProfile.ReplayMiniGame.empty())
            GAME_LOG_ERROR(L"Invalid TempSteps.");
        return;
    }
    mCurrentProfile.NameStep = mSteps[mStepIndex].NameStep;
    const int route = mCurrentProfile.StoryRoute;
    // On routes 0 and 1 the story is over as soon as index 3, 4 or 5 is reached, and that step is
    // never started. Route 2 passes through these indices and ends at 6 instead.
    const bool mainEnd = (route == 0 || route == 1) && Contains(kMainEndSteps, mStepIndex);
    const bool bonusEnd = route == 2 && mStepIndex == kBonusEndStep && mCurrentProfile.ExtrasReplay == 0;
    if (mainEnd || bonusEnd)
    {
        ResetProgress();
        mNewGameState = GS_MAIN_MENU;
        mCurrentProfile.ResetProgress();
        // Counted after the profile's own reset, so the new values stand whatever that reset
        // clears.
        ++mCurrentProfile.StoryCompletions;
        mCurrentProfile.BonusOpen = 1;
        mInPlay = 0;
        return;
    }
    // mEpisod is set here only when an earlier InitEpisod step prepared it. With ReplayMiniGame
    // "Lock" the action run is "a_open_E2_Lock", and it runs before the step itself starts.
    if (Contains(kReplaySteps, mStepIndex) && mEpisod)
    {
        const std::wstring action =
            qelcore::FormatWideStr(L"a_open_E2_%s", mCurrentProfile.ReplayMiniGame.c_str());
        mEpisod->RunAction(action.c_str(), 0, nullptr, -1);
    }

    const SStep step = mSteps[mStepIndex];
    mCurrentProfile.NameStep = step.NameStep;
    switch (step.kind)
    {
    case SStep::KIND_LEVEL:
        StartLevelStep(step);
        break;
    case SStep::KIND_ROLIK:
        StartRolikStep(step);
        break;
    case SStep::KIND_MINI_GAME:
        // Saved before the start, so a player who quits during the mini-game comes back to this
        // step.
        SaveCurrentProfile();
        if (!StartMiniGame(step.Value))
            FailStep(L"Start mini game %s");
        break;
    default:
        // A step that starts nothing would leave the player on an empty screen.
        FailStep(L"Step starts nothing %s");
        break;
    }
}

// InitEpisod builds an episode from its definition and moves on at once; CalculateEpisod runs it.
// When a saved game resumes directly at CalculateEpisod there is no prepared object, so that
// branch creates one and restores it from the profile.
void CLogic::StartLevelStep(const SStep& step)
{
    if (step.NameState == L"InitEpisod")
    {
        DeleteEpisod();
        mEpisod.reset(CreateEpisod(step.Value));
        if (!mEpisod)
            GAME_LOG_ERROR(L"%s", L"New memory episod Name = %");
        else if (!InitEpisod(step.Value))
            GAME_LOG_ERROR(L"%s", L"Init episod Name = %");
        // The prepared episode waits in mEpisod for the step that runs it.
        NextStep();
        return;
    }
    if (step.NameState == L"CalculateEpisod")
    {
        // An object already present came from the InitEpisod step and holds fresh state, so
        // restoring is skipped.
        if (!mEpisod)
        {
            mEpisod.reset(CreateEpisod(step.Value));
            if (!mEpisod)
            {
                GAME_LOG_ERROR(L"%s", L"New memory episod Name = %");
                NextStep();
                return;
            }
            if (!ApplyEpisodLogic(step.Value))
            {
                NextStep();
                return;
            }
        }
        if (!StartEpisode())
            FailStep(L"Start episod %s");
        return;
    }
    FailStep(L"Step starts nothing %s");
}

// Any episode is dropped first, as a clip and an episode do not run together here. A name that is
// not in mRoliki skips the step.
void CLogic::StartRolikStep(const SStep& step)
{
    DeleteEpisod();
    mEpisodName.clear();
    auto it = mRoliki.find(step.Value);
    if (it == mRoliki.end() || !it->second)
    {
        NextStep();
        return;
    }
    mRolik = it->second;
    // The 3 given to either load matches the UnLoad(3) that Update makes when the clip finishes.
    if (mRolik->IsLoaded())
        mRolik->Load(3);
    else if (mRolik->ReLoadFromXML(3) == 0)
    {
        GAME_LOG_ERROR(L"Load rolik %s", step.Value.c_str());
        mMode = LOGIC_MODE_ROLIK;
        return;
    }
    if (mRolik->ResetPlay() < 0)
        GAME_LOG_ERROR(L"Start rolik %s", step.Value.c_str());
    // Remembered beyond this step, so that UnPause reaches the clip even when the mode is no
    // longer LOGIC_MODE_ROLIK.
    if (mRolik->GetHideOnLevel())
        mLevelRolik = mRolik;
    mMode = LOGIC_MODE_ROLIK;
}

// The result points into mEpisodLogics, which keeps ownership, so it is valid only until that map
// is cleared. Without an episode object both names stay as they were.
const SEpisodLogic* CLogic::SelectEpisodLogic(const std::wstring& name)
{
    if (!mEpisod)
        return nullptr;
    // Cleared before the look-up, so an unknown name leaves the profile with no episode, while
    // mEpisodName already holds the name for the error logs.
    mCurrentProfile.NameEpisod.clear();
    mEpisodName = name;
    auto it = mEpisodLogics.find(name);
    if (it == mEpisodLogics.end() || !it->second)
        return nullptr;
    mCurrentProfile.NameEpisod = name;
    return it->second.get();
}

// The fresh start: the definition replaces the profile's logic state and the inventory is emptied.
// ApplyEpisodLogic is the counterpart that keeps saved state.
int CLogic::InitEpisod(const std::wstring& name)
{
    const SEpisodLogic* logic = SelectEpisodLogic(name);
    if (!logic)
        return 0;
    mCurrentProfile.LogicInfo = logic->LogicInfo;
    mCurrentProfile.Predmets.clear();
    // The save comes before Init, so the stored profile holds the untouched start of the episode.
    SaveCurrentProfile();
    if (!mEpisod->Init())
    {
        GAME_LOG_ERROR(L"Init Episod %s", name.c_str());
        return 0;
    }
    return 1;
}

// The resuming start: the definition is copied, the saved state is merged into the copy, and the
// episode restores itself from the result. The loaded definition stays unchanged for a later new
// game.
int CLogic::ApplyEpisodLogic(const std::wstring& name)
{
    const SEpisodLogic* logic = SelectEpisodLogic(name);
    if (!logic)
        return 0;
    SLogicInfo fresh = logic->LogicInfo;
    fresh.MergeState(mCurrentProfile.LogicInfo);
    mCurrentProfile.LogicInfo = fresh;
    return mEpisod->Restore();
}

int CLogic::StartEpisode()
{
    if (!mEpisod)
        return 0;
    if (mEpisod->Start())
    {
        mMode = LOGIC_MODE_EPISOD;
        return 1;
    }
    GAME_LOG_ERROR(L"Start Episod");
    return 0;
}

// Ignores ASCII letter case and returns the first match; an empty name finds nothing. FindRegion
// follows the same rules.
CBaseMiniGame* CLogic::FindMiniGame(std::wstring_view name) const
{
    if (name.empty())
        return nullptr;
    for (CBaseMiniGame* game : mMiniGames)
    {
        if (game && qelcore::StrICmpAscii(game->GetName(), name) == 0)
            return game;
    }
    return nullptr;
}

CBaseRegion* CLogic::FindRegion(std::wstring_view name) const
{
    if (name.empty())
        return nullptr;
    for (CBaseRegion* region : mRegions)
    {
        if (region && qelcore::StrICmpAscii(region->GetName(), name) == 0)
            return region;
    }
    return nullptr;
}

// mMiniGame is overwritten even when the name is unknown, so a failed start leaves it null and not
// on the previous game.
int CLogic::StartMiniGame(const std::wstring& name)
{
    mMiniGame = FindMiniGame(name);
    if (!mMiniGame)
        return 0;
    mMiniGame->Load(3);
    mMiniGame->OnStart();
    mMode = LOGIC_MODE_MINI_GAME;
    return 1;
}

std::wstring CLogic::GetPredmetLevelHint(std::wstring_view name) const
{
    auto it = mPushPredmets.find(std::wstring(name));
    return it == mPushPredmets.end() ? std::wstring() : it->second.TextLevelHint;
}

// Needs the index of the step just finished, so Update calls it before NextStep. Other step kinds
// and indices outside the list are ignored.
void CLogic::OnCalculateStepPassed(int index)
{
    if (index < 0 || index >= static_cast<int>(mSteps.size()))
        return;
    const SStep& step = mSteps[index];
    if (step.kind != SStep::KIND_LEVEL || qelcore::StrICmpAscii(step.NameState, L"CalculateEpisod") != 0)
        return;
    auto it = mEpisodLogics.find(step.Value);
    if (it == mEpisodLogics.end() || !it->second)
        return;
    for (const auto& [back, logic] : it->second->LogicInfo.Backs)
    {
        for (CBaseLevel* level : mLevels)
        {
            if (level && back == level->GetName())
            {
                level->OnCalculateStepPassed(step.Value.c_str());
                break;
            }
        }
    }
}

// A mode can change in the middle of a call: the object that finishes starts its successor through
// NextStep, and the successor gets its first Update on the next call.
int CLogic::Update(float dt, qelgame::CMouseCursor* cursor)
{
    switch (mMode)
    {
    case LOGIC_MODE_ROLIK:
        if (mRolik)
        {
            mRolik->Update(dt, cursor);
            if (mRolik->IsFinished())
            {
                mRolik->UnLoad(3);
                NextStep();
            }
        }
        break;
    case LOGIC_MODE_EPISOD:
    {
        if (!mEpisod)
        {
            GAME_LOG_ERROR(L"Invalid temp episod Number = %s", mEpisodName.c_str());
            return 0;
        }
        // 1 means the episode is over, 2 asks for the pause screen and 3 for the guide; other
        // values let it run on.
        const int r = mEpisod->Update(dt, cursor);
        if (r == 1)
        {
            // Deleted before NextStep, because a following CalculateEpisod step would take a
            // leftover object for its own prepared episode.
            DeleteEpisod();
            OnCalculateStepPassed(mStepIndex);
            NextStep();
        }
        else if (r == 2 || r == 3)
        {
            mMode = LOGIC_MODE_PAUSED;
            mModeBeforePause = LOGIC_MODE_EPISOD;
            mNewGameState = r == 2 ? GS_PAUSE : GS_OPEN_GUIDE;
            mEpisod->Pause();
        }
        break;
    }
    case LOGIC_MODE_MINI_GAME:
        if (mMiniGame)
        {
            mMiniGame->Update(dt, cursor);
            if (mMiniGame->IsClosed())
            {
                mMiniGame->UnLoad(3);
                if (mRenderSys)
                    mRenderSys->SetZEnable(0);
                NextStep();
            }
            else if (mInputSys && mInputSys->IsVKey(kVkEscape, 1))
                mNewGameState = GS_MAIN_MENU;
        }
        break;
    case LOGIC_MODE_ENTER_PLAY:
        if (mMainMenu)
            mMainMenu->UpdateStartScreen(dt, cursor);
        // Until the fade ends, the menu keeps running and nothing below is reached, so the menus
        // are unloaded only once they are covered.
        if (UpdateFade(dt))
            break;
        if (mMainMenu)
            mMainMenu->UnLoad(2);
        if (mPlayMenu)
        {
            mPlayMenu->SetVisible(0);
            mPlayMenu->UnLoad(2);
        }
        StartStep();
        mInPlay = 1;
        break;
    case LOGIC_MODE_LEAVE_PLAY:
        if (UpdateFade(dt))
            break;
        // Saved while the mode is still LOGIC_MODE_LEAVE_PLAY and the episode still open, since
        // SaveProgress ends its events first; CloseCurrent must come after.
        SaveProgress(1);
        if (mEpisod)
            mEpisod->CloseCurrent();
        mMode = LOGIC_MODE_MENU_FADE_IN;
        if (mMainMenu)
            mMainMenu->Show();
        // Sets the fade back to opaque in the same call that ended the fade-out, so no frame shows
        // the menu uncovered.
        StartFadeIn();
        mInPlay = 0;
        break;
    case LOGIC_MODE_PAUSED:
        if (!mEpisod)
        {
            GAME_LOG_ERROR(L"Invalid temp episod Number = %s", mEpisodName.c_str());
            return 0;
        }
        mEpisod->UpdatePaused(dt);
        break;
    case LOGIC_MODE_MENU_FADE_IN:
        if (mMainMenu)
            mMainMenu->UpdateStartScreen(dt, cursor);
        if (!UpdateFade(dt))
        {
            mNewGameState = GS_MAIN_MENU;
            mInPlay = 0;
        }
        break;
    default:
        break;
    }
    return 1;
}

void CLogic::UpdatePaused(float dt)
{
    if (mMode == LOGIC_MODE_PAUSED && mEpisod)
        mEpisod->UpdatePaused(dt);
}

int CLogic::Render()
{
    if (mStepIndex < 0 || mStepIndex >= static_cast<int>(mSteps.size()))
        return 0;
    switch (mMode)
    {
    case LOGIC_MODE_ROLIK:
        if (mRenderSys)
            mRenderSys->SetZEnable(0);
        if (mRolik)
            mRolik->Render();
        if (mRenderSys)
            mRenderSys->SetZEnable(0);
        break;
    case LOGIC_MODE_EPISOD:
    case LOGIC_MODE_PAUSED:
        if (mEpisod)
            mEpisod->Render();
        break;
    case LOGIC_MODE_MINI_GAME:
        if (mMiniGame)
            mMiniGame->Render();
        break;
    case LOGIC_MODE_ENTER_PLAY:
    case LOGIC_MODE_MENU_FADE_IN:
        if (mMainMenu)
            mMainMenu->Render();
        RenderFade();
        break;
    case LOGIC_MODE_LEAVE_PLAY:
        // mModeBeforePause is LOGIC_MODE_EPISOD only if this game was paused at least once since
        // StartGame, so only then is the episode drawn behind the fade.
        if (mModeBeforePause == LOGIC_MODE_EPISOD && mEpisod)
            mEpisod->Render();
        RenderFade();
        break;
    default:
        break;
    }
    return 1;
}

void CLogic::UnPause()
{
    if (mMode == LOGIC_MODE_ROLIK && mRolik)
        mRolik->UnPause();
    else if (mMode == LOGIC_MODE_PAUSED && mEpisod)
    {
        mEpisod->UnPause();
        mMode = LOGIC_MODE_EPISOD;
    }
    if (mLevelRolik)
        mLevelRolik->UnPause();
}

// Only begins leaving: the save, the closing of the episode and the return of the menu follow in
// Update when the fade has ended.
void CLogic::LeaveGame()
{
    mMode = LOGIC_MODE_LEAVE_PLAY;
    // Past the last step the episode is already gone, or there never was one.
    if (mEpisod)
        mEpisod->SoundsDown();
    StartFadeOut();
}

// Does nothing during a replay from the extras, so the replay's position does not overwrite the
// saved story step here.
void CLogic::SaveProgress(int flag)
{
    if (mCurrentProfile.ExtrasReplay)
        return;
    // The flag matters only in modes other than the three named ones; there it settles the episode
    // if play had been paused from it.
    const bool settle = (flag != 0 && mModeBeforePause == LOGIC_MODE_EPISOD) || mMode == LOGIC_MODE_EPISOD ||
                        mMode == LOGIC_MODE_LEAVE_PLAY || mMode == LOGIC_MODE_PAUSED;
    if (mEpisod && settle)
        mEpisod->EndAllEvents();
    // An index outside the list, as after the last step, leaves the previously saved step name in
    // place.
    if (mStepIndex >= 0 && mStepIndex < static_cast<int>(mSteps.size()))
        mCurrentProfile.NameStep = mSteps[mStepIndex].NameStep;
    SaveCurrentProfile();
}

int CLogic::ReInit()
{
    if (mDialogManager)
        mDialogManager->ReInit();
    for (CBaseLevel* level : mLevels)
    {
        if (level)
            level->ReInit();
    }
    for (auto& [name, rolik] : mRoliki)
    {
        if (rolik)
            rolik->CenterOnScreen();
    }
    if (mRegionForm)
        mRegionForm->ReInit();
    return 1;
}

void CLogic::StartFadeOut()
{
    mFadeDir = 1;
    mFadeAlpha = 0.0f;
    if (mFadeObject)
        mFadeObject->GetMesh()->SetAlphaAll(mFadeAlpha);
}

void CLogic::StartFadeIn()
{
    mFadeDir = -1;
    mFadeAlpha = 1.0f;
    if (mFadeObject)
        mFadeObject->GetMesh()->SetAlphaAll(mFadeAlpha);
}

// Adds or subtracts dt, so a full fade lasts 1.0 in units of dt. The call that reaches the end
// clamps the value and already returns 0: from 0.9 with dt 0.25 the sum 1.15 becomes 1.0 and the
// caller goes on at once.
int CLogic::UpdateFade(float dt)
{
    int running = 0;
    if (mFadeDir > 0)
    {
        mFadeAlpha += dt;
        if (mFadeAlpha >= 1.0f)
        {
            mFadeAlpha = 1.0f;
            mFadeDir = 0;
        }
        else
            running = 1;
    }
    else if (mFadeDir < 0)
    {
        mFadeAlpha -= dt;
        if (mFadeAlpha <= 0.0f)
        {
            mFadeAlpha = 0.0f;
            mFadeDir = 0;
        }
        else
            running = 1;
    }
    else
        return 0;
    if (mFadeObject)
        mFadeObject->GetMesh()->SetAlphaAll(mFadeAlpha);
    return running;
}

void CLogic::RenderFade()
{
    // A finished fade is not drawn even at alpha 1.0, so a caller must change mode or start the
    // next fade in the Update that ended it.
    if (mFadeDir != 0 && mFadeObject)
        mFadeObject->Render();
}
