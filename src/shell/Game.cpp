/*
 * Drives the game as a state machine, from loading through the menus and play to quitting. Init
 * and Start load the profiles, data and windows; then Update advances the screen of mGameState and
 * Render draws it. Code that wants another screen writes mNewGameState, and UpdateState, run at
 * the end of Render, leaves the old state and enters the new one. Display changes travel through
 * mDisplayRequest to the main loop and come back in mDisplayResult. Release saves the player
 * before it destroys the windows and logic.
 */
#include "src/shell/Game.h"

#include "engine/file/UserFolders.h"
#include "src/interface/BadWindowModeMenu.h"
#include "src/interface/BeyondMenu.h"
#include "src/interface/BonusDisableMenu.h"
#include "src/interface/CreditsMenu.h"
#include "src/interface/DataWindow.h"
#include "src/interface/Dnevnik.h"
#include "src/interface/EscMenu.h"
#include "src/interface/ExitMenu.h"
#include "src/interface/ExtrasMenuExt.h"
#include "src/interface/GameMsgWnd.h"
#include "src/interface/GamePanel.h"
#include "src/interface/GuideWnd.h"
#include "src/interface/HintMenu.h"
#include "src/interface/Library.h"
#include "src/interface/MainMenu.h"
#include "src/interface/Map.h"
#include "src/interface/NoSoundMenu.h"
#include "src/interface/OptionsMenu.h"
#include "src/interface/PlayMenu.h"
#include "src/interface/RolikInterfaceMenu.h"
#include "src/interface/SaveOptionsMenu.h"
#include "src/interface/SelectDifficultyMenu.h"
#include "src/interface/UserDeleteMenu.h"
#include "src/interface/UserDestroyMenu.h"
#include "src/interface/UserExistMenu.h"
#include "src/interface/UserMenu.h"
#include "src/interface/UserNameMenu.h"
#include "src/interface/UserNameMenuMnogo.h"
#include "src/interface/WallpaperMenu.h"
#include "src/interface/WarningMenu.h"
#include "src/interface/WinMenu.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameEngine.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"
#include "src/shell/IniFile.h"
#include "src/shell/LoadProgress.h"
#include "src/shell/ShellGlobals.h"

#include <algorithm>

CGame* mGame = nullptr;
int mSoundLoadCount = 0;

namespace
{
// One loading step between load operations; 0 when loading was cancelled.
int LoadingStep()
{
    // Without a progress object there is nothing to cancel, so the answer is 1 and loading goes
    // on.
    return mLoadProgress ? mLoadProgress->Step(0) : 1;
}

} // namespace

void StoreDisplaySettingsInProfile()
{
    mCurrentProfile.FullScreen = mDevInitParams.fullScreen;
    // The size is copied in full screen only, so a profile used in a window keeps its last
    // full-screen size for the next switch back.
    if (mDevInitParams.fullScreen)
    {
        mCurrentProfile.Width = mDevInitParams.width;
        mCurrentProfile.Height = mDevInitParams.height;
    }
    mCurrentProfile.Wide = mDevInitParams.wide;
}

namespace
{

template <class T> void ReInitMenu(T* menu, const wchar_t* failure)
{
    // A negative ReInit result is logged and then dropped, so one broken window does not stop the
    // others from being laid out again.
    if (menu && menu->ReInit() < 0)
        GAME_LOG_ERROR(L"%s", failure);
}

// Nulling the slot lets the null checks elsewhere skip the object, and makes a second call
// harmless. It serves mLogic and mUserProfiles as well as the windows.
template <class T> void DeleteMenu(T*& menu)
{
    delete menu;
    menu = nullptr;
}

template <class T> void RenderIfVisible(T* menu)
{
    if (menu && menu->GetVisible())
        menu->Render();
}

// States whose screen has the main menu behind it (in the quit confirmation too).
bool MainMenuBehind(int state)
{
    switch (state)
    {
    case GS_MAIN_MENU:
    case GS_USER_MENU:
    case GS_USER_NAME:
    case GS_USER_NAME_FIRST:
    case GS_USER_DELETE:
    case GS_USER_EXIST:
    case GS_USER_NAME_NEW:
        return true;
    // Options and credits open from both the main menu and the pause menu, so mReturnState decides
    // which screen lies behind them.
    case GS_OPTIONS:
    case GS_CREDITS:
        return mReturnState != GS_PAUSE;
    default:
        return false;
    }
}

// The counterpart of MainMenuBehind for screens over a running or paused game. For options opened
// from the pause menu this gives true and MainMenuBehind false, so at most one background is
// updated.
bool GameBehind(int state)
{
    switch (state)
    {
    case GS_IN_GAME:
    case GS_PAUSE:
        return true;
    case GS_OPTIONS:
    case GS_CREDITS:
        return mReturnState == GS_PAUSE;
    default:
        return false;
    }
}
} // namespace

CGame::CGame()
{
    mUserProfiles = nullptr;
}

CGame::~CGame() = default;

// mUserDataFolder must be set before this call, since the profile list is built on it. Returns 0
// when loading was cancelled, in which case the states are left untouched.
int CGame::Init(qelgame::CGameCore*)
{
    mCurrentProfile.Name.clear();
    mUserProfiles = new CUserProfiles(qelcore::platform::ToRealPath(mUserDataFolder));
    mUserProfiles->Init();
    SetCameraTransforms();
    SetWorldIdentity();
    if (!LoadingStep())
        return 0;
    // Setting both states to the same value makes it the current state without running LeaveState
    // or EnterState.
    mGameState = mNewGameState = GS_LOADING;
    return 1;
}

// A list that fails is logged and the next one is still tried. The result is 1 in either case, so
// a missing sound list does not end the load in Start.
int CGame::LoadSounds()
{
    for (const wchar_t* file : {L"DataLoc\\Sounds\\Sounds.xml", L"DataLoc\\SoundsKV\\Sounds.xml"})
    {
        if (!LoadSoundList(file, &CGame::OnSoundLoaded))
            GAME_LOG_ERROR(L"Load games sound.");
    }
    return 1;
}

// The callback for a loaded sound. The first call only starts the count; later ones also take a
// loading step, so three calls make two steps and leave the count at 3. The count is not reset
// between the two lists. Returns 0 when the step reports a cancel.
int CGame::OnSoundLoaded()
{
    if (mSoundLoadCount == 0)
    {
        mSoundLoadCount = 1;
        return 1;
    }
    if (!LoadingStep())
        return 0;
    ++mSoundLoadCount;
    return 1;
}

int CGame::LoadParticles()
{
    if (!LoadEmitters(L"Data\\Particles\\Emiters.xml"))
    {
        GAME_LOG_ERROR(L"Load particle emiter info from file");
        return 0;
    }
    return 1;
}

float CGame::ReadVolume(const CIniFile& ini, const wchar_t* key)
{
    // An edited file may hold anything.
    const float v = ini.GetFloat(L"Game", key, 1.0f);
    // clamp hands an in-range value back unchanged, so the comparison below detects a correction.
    // With 1.5 in the file the result is 1.0 and a warning is logged; a missing key gives the
    // default 1.0 and no warning.
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    if (clamped != v)
        GAME_LOG_WARNING(L"Ini file %s: [Game] %s=%g is out of 0..1; %g is used", ini.GetPath().c_str(), key,
                         double(v), double(clamped));
    return clamped;
}

// Loads everything the game needs in a fixed order and returns 0 at the first failure or cancel.
// What was loaded by then stays in its pointers, and Release deletes it.
int CGame::Start()
{
    ShowGameCursor();
    {
        CIniFile ini;
        mSoundVolume = ReadVolume(ini, L"SoundVolume");
        mMusikVolume = ReadVolume(ini, L"MusikVolume");
        mEffectVolume = ReadVolume(ini, L"EffectVolume");
        // Release writes the volumes back to game.ini only when this flag is set.
        mVolumesRead = 1;
    }
    ApplyVolumes(true);

    // Deleting first means a repeated Start replaces the old logic instead of leaking it. The
    // loaders below use mLogic unchecked, so it has to exist before the table runs.
    delete mLogic;
    mLogic = new CLogic();

    // Each loader fails its own way: most answer 0, the dialogs a negative value, the episodes false.
    struct SLoad
    {
        // A plain function pointer takes only lambdas without a capture, which is why the game
        // object is passed as an argument.
        bool (*run)(CGame&);
        const wchar_t* failure;
        bool stepAfter;
    };
    // The entries run from top to bottom, and each lambda turns its loader's own result into true
    // for success. The dialogs entry has stepAfter false, so no loading step follows it.
    const SLoad loads[] = {
        {[](CGame& g) { return g.LoadSounds() != 0; }, L"Load sound !!!", true},
        {[](CGame& g) { return g.LoadParticles() != 0; }, L"Load particles info", true},
        {[](CGame&) { return mLogic->LoadSteps(L"Data\\Logic\\Steps.xml") != 0; }, L"load steps!!!", true},
        {[](CGame&)
         {
             // Both flags are raised before the load, and each message below is logged only if its
             // flag is still set when LoadLevels returns.
             mLevelsFromDat = mLevelsFromXml = 1;
             if (!mLogic->LoadLevels())
                 return false;
             if (mLevelsFromDat)
                 GAME_LOG_INFO(L"All levels are loaded from DAT");
             if (mLevelsFromXml)
                 GAME_LOG_INFO(L"All levels are loaded from XML");
             return true;
         },
         L"load levels !!!", true},
        {[](CGame&)
         {
             // The regions share these flags with the levels, so they have to be raised again or
             // the result of the level load would show here.
             mLevelsFromDat = mLevelsFromXml = 1;
             if (!mLogic->LoadRegions())
                 return false;
             if (mLevelsFromDat)
                 GAME_LOG_INFO(L"All regions are loaded from DAT");
             if (mLevelsFromXml)
                 GAME_LOG_INFO(L"All regions are loaded from XML");
             return true;
         },
         L"load regions !!!", true},
        {[](CGame&) { return mLogic->LoadMiniGames() != 0; }, L"load mini games !!!", true},
        {[](CGame&) { return mLogic->LoadRoliki() != 0; }, L"load roliki !!!", true},
        {[](CGame&) { return mLogic->LoadPredmets(L"Data\\Logic\\predmets.xml") != 0; }, L"load predmets !!!",
         true},
        {[](CGame&) { return mLogic->LoadHogPredmets(L"Data\\Logic\\hog_predmets.xml") != 0; },
         L"load hog_predmets !!!", true},
        {[](CGame&) { return mLogic->LoadDialogs() >= 0; }, L"load dialogs personag!!!", false},
        {[](CGame& g) { return g.LoadInterface() != 0; }, L"Load interface !!!", true},
        {[](CGame&) { return mLogic->LoadSadanies(L"Data\\Logic\\logic.xml"); }, L"load sadanies!!!", true},
    };
    for (const SLoad& load : loads)
    {
        if (!load.run(*this))
        {
            // A cancelled load stops without a message of its own.
            if (!(mLoadProgress && mLoadProgress->IsCancelled()))
                GAME_LOG_ERROR(L"%s", load.failure);
            return 0;
        }
        // A cancel noticed in the step after a successful load also ends Start, without an error
        // message.
        if (load.stepAfter && !LoadingStep())
            return 0;
    }

    // This has to come after LoadInterface, because it refreshes the player name shown by
    // mMainMenu.
    SelectLastPlayer();

    // The game stays in GS_LOADING until RenderByState finds the progress object done and asks for
    // GS_INTRO.
    mNewGameState = mGameState = GS_LOADING;
    if (mLoadProgress)
    {
        mLoadProgress->Finish();
        mLoadProgress->Step(0);
    }
    return 1;
}

// Makes the player named in game.ini current, or the first profile when that name is not found.
// With profiles A and B and the stored name C, A is chosen and written back to the file. Without a
// usable profile the name becomes empty, which the save code reads as no player.
void CGame::SelectLastPlayer()
{
    if (mUserProfiles && mUserProfiles->GetCount() > 0)
    {
        CIniFile ini;
        std::wstring name = ini.GetString(L"Game", L"PlayerName", L"");
        // The order matters: GetUser(0) is tried only after FindUser has returned a negative
        // index.
        bool found =
            mUserProfiles->FindUser(name, mCurrentProfile) >= 0 || mUserProfiles->GetUser(0, mCurrentProfile);
        if (found)
            ini.SetString(L"Game", L"PlayerName", mCurrentProfile.Name);
        else
            mCurrentProfile.Name.clear();
        if (mMainMenu)
            mMainMenu->UpdatePlayerName();
    }
    else
        mCurrentProfile.Name.clear();
    // Set even when no profile was found, so Release then stores an empty PlayerName.
    mPlayerSelected = 1;
}

// Creates and loads the windows one after another, and returns 1 only when all the required ones
// loaded and no step was cancelled.
int CGame::LoadInterface()
{
    qelgame::CGameCore* core = mGameCore;
    // A required window that fails ends the load; an optional one is left out.
    auto load = [core](auto*& slot, const wchar_t* path, int flags, const wchar_t* failure, bool optional,
                       bool stepAfter) -> int
    {
        using T = std::remove_reference_t<decltype(*slot)>;
        delete slot;
        // CGamePanel is built from the core alone, while the other windows take a second argument.
        // The choice has to be made at compile time, because both branches would not compile for
        // one type.
        if constexpr (std::is_same_v<T, CGamePanel>)
            slot = new T(core);
        else
            slot = new T(core, nullptr);
        if (slot->Load(path, flags, nullptr) < 0)
        {
            delete slot;
            slot = nullptr;
            // A required window without a message of its own is reported through the engine's
            // error functions with file and line instead.
            if (!optional)
            {
                if (failure)
                    GAME_LOG_ERROR(L"%s", failure);
                else
                {
                    qelcore::ErrorAddFileAndLine(__FILE__, __LINE__);
                    qelcore::AddDebugError();
                }
                return 0;
            }
        }
        // The condition groups as (!stepAfter || LoadingStep()), so the result is -1 only when a
        // step was taken and was cancelled. An optional window that failed also gets here: with
        // mDataWindow missing its slot is null, the result is 1 and the chain goes on.
        return !stepAfter || LoadingStep() ? 1 : -1;
    };
    // The hint menus need their own loader: their Load takes just the path and reports failure
    // with zero, not with a negative value.
    auto loadHint = [core](CHintMenu*& slot) -> int
    {
        delete slot;
        slot = new CHintMenu(core);
        if (!slot->Load(L"Data\\Interface\\HintMenu.xml"))
        {
            GAME_LOG_ERROR(L"Load hint menu");
            return 0;
        }
        return LoadingStep() ? 1 : -1;
    };
    // 1 loaded, 0 failed (logged), -1 cancelled.
    auto ok = [](int r) { return r > 0; };

    // The main menu is loaded without its step, so that the player name can be filled in before
    // LoadingStep runs.
    if (!ok(load(mMainMenu, L"Data\\Interface\\MainMenu.xml", 3, L"Load main menu.", false, false)))
        return 0;
    mMainMenu->UpdatePlayerName();
    if (!LoadingStep())
        return 0;
    // The && chain loads from left to right and stops at the first result that is not positive.
    // Windows after that point are not created, so code using them has to check for null.
    const bool loaded =
        ok(load(mUserMenu, L"Data\\Interface\\UserMenu.xml", 9, L"Load user menu.", false, true)) &&
        ok(load(mUserNameMenu, L"Data\\Interface\\UserNameMenu.xml", 9, L"Load user name menu.", false,
                true)) &&
        ok(load(mUserDeleteMenu, L"Data\\Interface\\UserDeleteMenu.xml", 9, L"Load user delete menu.", false,
                true)) &&
        ok(load(mUserExistMenu, L"Data\\Interface\\UserExistMenu.xml", 9, L"Load user exist menu.", false,
                true)) &&
        ok(load(mUserNameMenuMnogo, L"Data\\Interface\\UserNameMenuMnogo.xml", 9, nullptr, false, true)) &&
        ok(load(mOptionsMenu, L"Data\\Interface\\OptionsMenu.xml", 9, L"Load options menu.", false, true)) &&
        ok(load(mSaveOptionsMenu, L"Data\\Interface\\SaveOptionsMenu.xml", 9, L"Load save options menu.",
                false, true)) &&
        ok(load(mSelectDifficultyMenu, L"Data\\Interface\\SelectDifficultyMenu.xml", 9, nullptr, false,
                true)) &&
        ok(load(mEscMenu, L"Data\\Interface\\EscMenu.xml", 9, L"Load esc menu.", false, true)) &&
        ok(load(mCreditsMenu, L"Data\\Interface\\CreditsMenu.xml", 9, L"Load credits menu.", false, true)) &&
        ok(load(mExitMenu, L"Data\\Interface\\ExitMenu.xml", 9, L"Load exit menu.", false, true)) &&
        ok(load(mGamePanel, L"Data\\Interface\\GamePanel.xml", 9, L"Load game panel.", false, true)) &&
        ok(loadHint(mHintMenu)) && ok(loadHint(mHintMenu2)) && ok(loadHint(mHintMenu3)) &&
        ok(load(mDnevnik, L"Data\\Interface\\Dnevnik.xml", 9, L"Load Dnevnik menu", false, true)) &&
        ok(load(mLibrary, L"Data\\Interface\\Library.xml", 9, L"Load Library menu", false, true)) &&
        ok(load(mMap, L"Data\\Interface\\Map.xml", 9, L"Load Map menu", false, true)) &&
        ok(load(mRolikInterfaceMenu, L"Data\\Interface\\RolikInterfaceMenu.xml", 1,
                L"Load RolikInterfaceMenu", false, true)) &&
        ok(load(mUserDestroyMenu, L"Data\\Interface\\UserDestroyMenu.xml", 9, L"Load UserDestroyMenu", false,
                true)) &&
        ok(load(mNoSoundMenu, L"Data\\Interface\\NoSound.xml", 9, L"Load NoSoundMenu", false, true)) &&
        ok(load(mBeyondMenu, L"Data\\Interface\\BeyondMenu.xml", 9, L"Load BeyondMenu", false, true)) &&
        ok(load(mBonusDisableMenu, L"Data\\Interface\\BonusDisable.xml", 9, L"Load BonusDisableMenu", false,
                true)) &&
        ok(load(mPlayMenu, L"Data\\Interface\\PlayMenu.xml", 9, L"Load PlayMenu", false, true)) &&
        ok(load(mWarningMenu, L"Data\\Interface\\WarningMenu.xml", 9, L"Load WarningMenu", false, false)) &&
        ok(load(mWinMenu, L"Data\\Interface\\WinMenu.xml", 9, L"Load WinMenu", false, true)) &&
        ok(load(mWallpaperMenu, L"Data\\Interface\\WallpaperOkMenu.xml", 9, L"Load WallpaperMenu", false,
                true)) &&
        ok(load(mExtrasMenuExt, L"Data\\Interface\\ExtrasMenuExt.xml", 9, L"Load ExtrasExt menu", false,
                true)) &&
        ok(load(mGameMsgWnd, L"Data\\Interface\\GameMessageWindow.xml", 9, L"Load GameMessageWindow", false,
                true)) &&
        ok(load(mGuideWnd, L"Data\\Interface\\GuideWnd.xml", 9, L"Load GuideWnd", false, true)) &&
        ok(load(mDataWindow, L"Data\\Interface\\DataWindow.xml", 9, nullptr, true, false)) &&
        ok(load(mBadWindowModeMenu, L"Data\\Interface\\BadWindowMode.xml", 9, nullptr, true, true));
    return loaded ? 1 : 0;
}

// Lays out the logic and the windows again after a display change. Windows that do not exist are
// skipped and failures are only logged; the result is 1 whatever happened.
int CGame::ReInitAll()
{
    if (mLogic && !mLogic->ReInit())
        GAME_LOG_ERROR(L"Logic ReInit.");
    ReInitMenu(mGamePanel, L"GamePanel ReInit");
    ReInitMenu(mMainMenu, L"MainMenu ReInit.");
    ReInitMenu(mUserMenu, L"UserMenu ReInit.");
    ReInitMenu(mUserNameMenu, L"UserNameMenu ReInit.");
    ReInitMenu(mUserDeleteMenu, L"UserDeleteMenu ReInit.");
    ReInitMenu(mUserExistMenu, L"UserExistMenu ReInit.");
    ReInitMenu(mUserNameMenuMnogo, L"UserNameMenuMnogo ReInit.");
    ReInitMenu(mOptionsMenu, L"OptionsMenu ReInit.");
    ReInitMenu(mSaveOptionsMenu, L"SaveOptionsMenu ReInit.");
    ReInitMenu(mSelectDifficultyMenu, L"SelectDifficultyMenu ReInit.");
    ReInitMenu(mEscMenu, L"EscMenu ReInit.");
    ReInitMenu(mCreditsMenu, L"CreditsMenu ReInit.");
    ReInitMenu(mExitMenu, L"ExitMenu ReInit.");
    ReInitMenu(mHintMenu, L"HintMenu ReInit.");
    ReInitMenu(mHintMenu2, L"HintMenu ReInit.");
    ReInitMenu(mHintMenu3, L"HintMenu ReInit.");
    ReInitMenu(mDnevnik, L"Dnevnik ReInit.");
    ReInitMenu(mLibrary, L"Library ReInit.");
    ReInitMenu(mMap, L"Map ReInit.");
    ReInitMenu(mRolikInterfaceMenu, L"RolikInterfaceMenu ReInit.");
    ReInitMenu(mUserDestroyMenu, L"UserDestroyMenu ReInit.");
    ReInitMenu(mBadWindowModeMenu, L"BadWindowModeMenu ReInit.");
    ReInitMenu(mNoSoundMenu, L"NoSoundMenu ReInit.");
    ReInitMenu(mBeyondMenu, L"BeyondMenu ReInit.");
    ReInitMenu(mPlayMenu, L"PlayMenu ReInit.");
    ReInitMenu(mWarningMenu, L"WarningMenu ReInit.");
    ReInitMenu(mWinMenu, L"WinMenu ReInit.");
    ReInitMenu(mDataWindow, L"DataWindow ReInit.");
    ReInitMenu(mWallpaperMenu, L"WallpaperMenu ReInit.");
    ReInitMenu(mBonusDisableMenu, L"BonusDisableMenu ReInit.");
    ReInitMenu(mExtrasMenuExt, L"ExtrasMenuExt ReInit.");
    ReInitMenu(mGameMsgWnd, L"GameMsgWnd ReInit.");
    ReInitMenu(mGuideWnd, L"CGuideWnd ReInit.");
    return 1;
}

// Does nothing before the profile list exists or after Release has deleted it.
void SaveCurrentProfile()
{
    if (mUserProfiles)
        mUserProfiles->SaveUser(mCurrentProfile);
}

// Shuts the game down in order: progress and profile first, then the windows, the logic and the
// profile list, and game.ini last. It copes with a partly finished load, because missing objects
// are skipped.
int CGame::Release()
{
    // Saving comes before the deletions because it needs both mLogic and mUserProfiles. An empty
    // name means that no player is selected, so there is no profile to write.
    if (mUserProfiles && !mCurrentProfile.Name.empty())
    {
        // SaveProgress runs before SaveUser, so that progress it puts into the current profile is
        // part of what is written.
        if (mLogic && mLogic->mInPlay)
            mLogic->SaveProgress(0);
        mUserProfiles->SaveUser(mCurrentProfile);
    }
    DeleteMenu(mMainMenu);
    DeleteMenu(mUserMenu);
    DeleteMenu(mUserNameMenu);
    DeleteMenu(mUserDeleteMenu);
    DeleteMenu(mUserExistMenu);
    DeleteMenu(mUserNameMenuMnogo);
    DeleteMenu(mOptionsMenu);
    DeleteMenu(mSaveOptionsMenu);
    DeleteMenu(mSelectDifficultyMenu);
    DeleteMenu(mEscMenu);
    DeleteMenu(mCreditsMenu);
    DeleteMenu(mExitMenu);
    DeleteMenu(mGamePanel);
    DeleteMenu(mHintMenu);
    DeleteMenu(mHintMenu2);
    DeleteMenu(mHintMenu3);
    DeleteMenu(mDnevnik);
    DeleteMenu(mLibrary);
    DeleteMenu(mMap);
    DeleteMenu(mRolikInterfaceMenu);
    DeleteMenu(mUserDestroyMenu);
    DeleteMenu(mNoSoundMenu);
    DeleteMenu(mBeyondMenu);
    DeleteMenu(mBonusDisableMenu);
    DeleteMenu(mPlayMenu);
    DeleteMenu(mWarningMenu);
    DeleteMenu(mWinMenu);
    DeleteMenu(mWallpaperMenu);
    DeleteMenu(mExtrasMenuExt);
    DeleteMenu(mGameMsgWnd);
    DeleteMenu(mGuideWnd);
    DeleteMenu(mDataWindow);
    DeleteMenu(mBadWindowModeMenu);
    DeleteMenu(mLogic);
    DeleteMenu(mUserProfiles);

    // After a failed or cancelled load the volumes were never read and no player was chosen: leave
    // game.ini as it was.
    CIniFile ini;
    if (mVolumesRead)
    {
        ini.SetFloat(L"Game", L"SoundVolume", mSoundVolume);
        ini.SetFloat(L"Game", L"MusikVolume", mMusikVolume);
        ini.SetFloat(L"Game", L"EffectVolume", mEffectVolume);
    }
    if (mPlayerSelected)
        ini.SetString(L"Game", L"PlayerName", mCurrentProfile.Name);
    return 1;
}

// Saves as Release does, but at the moment quitting is decided, while the windows and logic still
// exist. Without a selected player it does nothing.
void CGame::SaveForQuit()
{
    if (!mUserProfiles || mCurrentProfile.Name.empty())
        return;
    if (mLogic && mLogic->mInPlay)
        mLogic->SaveProgress(0);
    mUserProfiles->SaveUser(mCurrentProfile);
}

// Advances one frame and returns 0 once the game should end. The quit confirmation comes first and
// the window-mode warning second; the screen of the current state runs only when neither is open.
int CGame::Update(float dt)
{
    qelgame::CMouseCursor* cursor = mMouseCursor;
    PrepareCursorFrame(mCurrentProfile.SystemCursor);

    if (mExitRequest)
    {
        // A request that arrives while the confirmation is shown is dropped, because the flag is
        // cleared below either way.
        if (!mExitMenuShown)
        {
            // Request 1 quits without asking: the state change is posted and the player saved.
            // Request 2 opens the confirmation, and is ignored when that window was not loaded.
            if (mExitRequest == 1)
            {
                mNewGameState = GS_QUIT;
                SaveForQuit();
            }
            else if (mExitRequest == 2 && mExitMenu)
            {
                mExitMenuShown = 1;
                // Two flags are needed: mExitMenuShown says the window is up, while mExitMenuOpen
                // stays set until UpdateQuitConfirmation has done the closing work once.
                mExitMenuOpen = 1;
                mExitMenu->Show();
                mStateBeforeExit = mGameState;
            }
        }
        mExitRequest = 0;
    }

    if (mExitMenuOpen)
    {
        UpdateQuitConfirmation(dt, cursor);
        UpdateCursor(dt);
        return mGameState != GS_QUIT;
    }

    // While this window is visible it takes the whole frame, so the screen behind it stands still.
    if (mBadWindowModeMenu && mBadWindowModeMenu->GetVisible())
    {
        mBadWindowModeMenu->Update(dt, cursor);
        return 1;
    }

    if (!UpdateByState(dt, cursor))
        return 0;
    UpdateCursor(dt);
    return mGameState != GS_QUIT;
}

void CGame::UpdateQuitConfirmation(float dt, qelgame::CMouseCursor* cursor)
{
    if (mExitMenuShown)
    {
        if (mExitMenu)
            mExitMenu->Update(dt, cursor);
        // The screen behind runs on without input.
        if (MainMenuBehind(mGameState) && mMainMenu)
            mMainMenu->UpdateStartScreen(dt, nullptr);
        else if (GameBehind(mGameState) && mLogic)
            mLogic->UpdatePaused(dt);
    }
    // Tested again because the menu's Update above can close the window. CloseRequest can also
    // clear the flag between frames; then the first block is skipped and only the closing work
    // below runs.
    if (mExitMenuShown)
        return;
    // Closed this frame.
    mExitMenuOpen = 0;
    // Only a game that was running when the confirmation opened is resumed. One that was in
    // GS_PAUSE stays paused under its menu.
    if (mStateBeforeExit == GS_IN_GAME && mLogic)
        mLogic->UnPause();
    if (mNewGameState == GS_QUIT)
        SaveForQuit();
}

// Updates the screen of mGameState together with whatever still moves behind it. Returns 0 only in
// GS_QUIT, which makes Update end the game.
int CGame::UpdateByState(float dt, qelgame::CMouseCursor* cursor)
{
    auto behind = [&]
    {
        if (mMainMenu)
            mMainMenu->UpdateStartScreen(dt, cursor);
    };
    auto update = [&](auto* menu)
    {
        if (menu)
            menu->Update(dt, cursor);
    };
    switch (mGameState)
    {
    case GS_MAIN_MENU:
        if (!mCurrentProfile.ReplayMiniGame.empty())
        {
            // Back from a mini-game replayed from the extras: the real progress returns.
            mCurrentProfile = mProfileBackup;
            mCurrentProfile.ReplayMiniGame.clear();
            if (mExtrasMenuExt)
                mExtrasMenuExt->SetVisible(1);
        }
        behind();
        update(mMainMenu);
        break;
    case GS_OPTIONS:
    case GS_CREDITS:
        // Opened from the pause menu, these screens have the game behind them, so the start screen
        // must not run.
        if (mReturnState != GS_PAUSE)
            behind();
        if (mGameState == GS_OPTIONS)
            update(mOptionsMenu);
        else
            update(mCreditsMenu);
        break;
    case GS_USER_MENU:
        behind();
        update(mUserMenu);
        break;
    case GS_USER_NAME:
    case GS_USER_NAME_FIRST:
    case GS_USER_NAME_NEW:
        behind();
        update(mUserNameMenu);
        break;
    case GS_USER_DELETE:
        behind();
        update(mUserDeleteMenu);
        break;
    case GS_USER_EXIST:
        behind();
        update(mUserExistMenu);
        break;
    case GS_TOO_MANY_USERS:
        behind();
        update(mUserNameMenuMnogo);
        break;
    case GS_KEEP_DISPLAY:
        behind();
        update(mSaveOptionsMenu);
        break;
    case GS_IN_GAME:
        UpdateInGame(dt, cursor);
        break;
    case GS_QUIT:
        return 0;
    case GS_PAUSE:
        update(mEscMenu);
        if (mLogic)
            mLogic->Update(dt, cursor);
        break;
    case GS_DISPLAY_CHANGE:
    case GS_WIDE_CHANGE:
    case GS_DISPLAY_REVERTING:
        UpdateDisplayChange();
        break;
    case GS_INTRO:
        // The progress object is deleted in the first intro frame, once the loading screen is
        // finished with it. From then on LoadingStep answers 1.
        if (mLoadProgress)
        {
            delete mLoadProgress;
            mLoadProgress = nullptr;
        }
        // The intro lasts until UpdateStartScreen returns zero. Without a main menu it ends at
        // once, so the game cannot get stuck here.
        if (mMainMenu && !mMainMenu->UpdateStartScreen(dt, cursor))
            mNewGameState = GS_AFTER_INTRO;
        else if (!mMainMenu)
            mNewGameState = GS_AFTER_INTRO;
        break;
    case GS_LOADING:
        if (mLoadProgress)
            mLoadProgress->UpdateLogo(dt);
        break;
    default:
        break;
    }
    return 1;
}

// Gives the frame to the open dialogs, or to the game when none is open. An open dialog or guide
// holds the logic still.
void CGame::UpdateInGame(float dt, qelgame::CMouseCursor* cursor)
{
    bool dialog = false;
    // The windows have different types, so they are cast to their common base to fit in one list.
    // More than one may be visible, and each visible one is updated.
    for (CMenuWindow* menu :
         {static_cast<CMenuWindow*>(mSelectDifficultyMenu), static_cast<CMenuWindow*>(mBeyondMenu),
          static_cast<CMenuWindow*>(mDataWindow)})
    {
        if (menu && menu->GetVisible())
        {
            menu->Update(dt, cursor);
            dialog = true;
        }
    }
    if (mGuideWnd && mGuideWnd->GetVisible())
    {
        mGuideWnd->Update(dt, cursor);
        // The guide may close itself in the Update just above. The pause is then lifted, but the
        // logic does not run before the next frame because of the return below.
        if (!mGuideWnd->GetVisible() && mLogic)
            mLogic->UnPause();
        return;
    }
    if (!dialog && mLogic)
        mLogic->Update(dt, cursor);
}

// Finishes a display change once the main loop has answered. Result 1 means the change failed and
// 2 that the old parameters are back; other values count as success. A failed change goes 1, then
// request 3, then result 2, and ends in settle with the old settings.
void CGame::UpdateDisplayChange()
{
    // The main loop hands back the result of a request in the frame it was made; until then wait.
    if (mDisplayRequest != 0)
        return;
    // The new settings are in place: re-lay out everything and store them.
    auto settle = [this](const wchar_t* failure)
    {
        if (!ReInitAll())
        {
            GAME_LOG_ERROR(L"%s", failure);
            mNewGameState = GS_QUIT;
            return;
        }
        SetupCamera();
        mNewGameState = mReturnState;
        // This assignment must come before the three calls below, since the profile and game.ini
        // are both filled from mDevInitParams.
        mDevInitParams = mNewDevInitParams;
        StoreDisplaySettingsInProfile();
        SaveCurrentProfile();
        WriteVideoSettings();
    };
    switch (mGameState)
    {
    case GS_WIDE_CHANGE:
        settle(L"1. ReInit Game!!!");
        break;
    case GS_DISPLAY_CHANGE:
        if (mDisplayResult == 1)
        {
            // The change failed: ask for the old parameters back.
            mNewDevInitParams = mDevInitParams;
            mDisplayRequest = 3;
        }
        else if (mDisplayResult == 2)
            settle(L"1. ReInit Game!!!");
        else if (!ReInitAll())
        {
            GAME_LOG_ERROR(L"2. ReInit Game!!!");
            mNewGameState = GS_QUIT;
        }
        else
        {
            // The working parameters are kept before they are overwritten, because
            // GS_REVERT_DISPLAY takes them from here if the player does not keep the new mode.
            // Nothing is written to the profile or game.ini at this point.
            mSavedDevInitParams = mDevInitParams;
            mDevInitParams = mNewDevInitParams;
            SetupCamera();
            mNewGameState = GS_KEEP_DISPLAY;
        }
        mDisplayResult = 0;
        break;
    case GS_DISPLAY_REVERTING:
        if (mDisplayResult == 2)
            settle(L"3. ReInit Game!!!");
        else
            mNewGameState = GS_QUIT;
        mDisplayResult = 0;
        break;
    default:
        break;
    }
}

// Does the work owed when a state ends, whichever state follows. It may itself change
// mNewGameState, which is why UpdateState calls it before EnterState.
void CGame::LeaveState(int state)
{
    switch (state)
    {
    case GS_USER_MENU:
        // After the user menu the chosen profile rules: its volumes and display settings replace
        // the current ones.
        mSoundVolume = mCurrentProfile.SoundVolume;
        mMusikVolume = mCurrentProfile.MusikVolume;
        mEffectVolume = mCurrentProfile.EffectVolume;
        ApplyVolumes(false);
        ApplyProfileDisplay();
        break;
    case GS_USER_NAME:
    case GS_USER_NAME_FIRST:
    case GS_USER_NAME_NEW:
        // A new profile starts with the current settings.
        StoreDisplaySettingsInProfile();
        mCurrentProfile.SoundVolume = mSoundVolume;
        mCurrentProfile.MusikVolume = mMusikVolume;
        mCurrentProfile.EffectVolume = mEffectVolume;
        SaveCurrentProfile();
        WriteVideoSettings();
        break;
    default:
        break;
    }
}

// Compares the profile's display settings with the current ones and posts the smallest change that
// is needed. In full screen at 1280 x 720, a profile with 1920 x 1080 asks for a display change if
// that mode is listed; a profile with the same size but another Wide value asks just for the wide
// change.
void CGame::ApplyProfileDisplay()
{
    const CUserProfile& p = mCurrentProfile;
    const qelcore::SDevInitParams& cur = mDevInitParams;
    if (p.FullScreen != cur.fullScreen)
    {
        mNewDevInitParams = cur;
        mNewDevInitParams.fullScreen = p.FullScreen;
        mNewDevInitParams.width = p.Width;
        mNewDevInitParams.height = p.Height;
        mReturnState = GS_MAIN_MENU;
        // This replaces the state that was about to follow the user menu. mReturnState brings the
        // player to the main menu when the change is settled.
        mNewGameState = GS_REQUEST_DISPLAY_CHANGE;
    }
    else if (!cur.fullScreen)
        return;
    else if (p.Width == cur.width && p.Height == cur.height)
    {
        if (p.Wide != cur.wide)
        {
            mNewDevInitParams = cur;
            mNewDevInitParams.wide = p.Wide;
            mReturnState = GS_MAIN_MENU;
            mNewGameState = GS_REQUEST_WIDE_CHANGE;
        }
    }
    else if (FindModeIndex(p.Width, p.Height) < 0)
    {
        // The profile's size is gone: it keeps the current mode.
        mCurrentProfile.Width = cur.width;
        mCurrentProfile.Height = cur.height;
        mCurrentProfile.FullScreen = cur.fullScreen;
        mCurrentProfile.Wide = cur.wide;
        SaveCurrentProfile();
    }
    else
    {
        mNewDevInitParams = cur;
        mNewDevInitParams.fullScreen = p.FullScreen;
        mNewDevInitParams.width = p.Width;
        mNewDevInitParams.height = p.Height;
        mNewDevInitParams.wide = p.Wide;
        mReturnState = GS_MAIN_MENU;
        mNewGameState = GS_REQUEST_DISPLAY_CHANGE;
    }
}

// Carries out a posted state change. A request for the state that is already current does nothing,
// so a screen cannot be entered again that way.
void CGame::UpdateState()
{
    if (mNewGameState == mGameState)
        return;
    LeaveState(mGameState);
    EnterState();
}

// Shows the new screen and starts what belongs to it. Some states are only requests: their case
// does its work and writes the lasting state into mNewGameState, which the last line makes
// current.
void CGame::EnterState()
{
    const int old = mGameState;
    switch (mNewGameState)
    {
    case GS_AFTER_INTRO:
        StoreDisplaySettingsInProfile();
        mNewGameState = GS_MAIN_MENU;
        [[fallthrough]];
    case GS_MAIN_MENU:
        // Progress is saved when the player comes back from a game, running or paused, but not
        // when the main menu is reached from another menu.
        if ((old == GS_IN_GAME || old == GS_PAUSE) && mLogic)
            mLogic->SaveProgress(0);
        if (mMainMenu)
            mMainMenu->Show();
        PlaySound(L"MainMenu", 0.0f, 0);
        break;
    case GS_OPTIONS:
        if (mOptionsMenu)
            mOptionsMenu->Show(old == GS_PAUSE ? 1 : 0);
        break;
    case GS_CREDITS:
        if (mCreditsMenu)
            mCreditsMenu->Show();
        break;
    case GS_USER_MENU:
        if (mUserMenu)
            mUserMenu->Show();
        break;
    case GS_USER_NAME:
    case GS_USER_NAME_FIRST:
    case GS_USER_NAME_NEW:
        if (mUserNameMenu)
            mUserNameMenu->Show();
        break;
    // Reached only when GS_IN_GAME itself was requested, so a game is started here. Continuing,
    // leaving the pause or opening the guide uses the states further down, which set GS_IN_GAME
    // after the switch was taken and so do not call StartGame again.
    case GS_IN_GAME:
        if (mLogic)
        {
            for (const wchar_t* sound : {L"AS_Wind_in_MM", L"AS_Noise_MM", L"AS_Tcepi_MM", L"MainMenu"})
                StopSound(sound, 2.0f);
            // A failed start falls back to the main menu, unless StartGame has asked to quit,
            // which must not be overwritten. The menu is shown here because the GS_MAIN_MENU case
            // does not run for this change.
            if (!mLogic->StartGame() && mNewGameState != GS_QUIT)
            {
                mNewGameState = GS_MAIN_MENU;
                if (mMainMenu)
                    mMainMenu->Show();
            }
        }
        break;
    case GS_PAUSE:
        if (mEscMenu)
            mEscMenu->Show();
        break;
    case GS_USER_DELETE:
        if (mUserDeleteMenu)
            mUserDeleteMenu->Show();
        break;
    case GS_USER_EXIST:
        if (mUserExistMenu)
            mUserExistMenu->Show();
        break;
    case GS_INTRO:
        if (mMainMenu)
        {
            mMainMenu->Show();
            mMainMenu->ResetStartScreen();
            // An update with no elapsed time and no cursor sets up the first picture before the
            // intro is drawn.
            mMainMenu->UpdateStartScreen(0.0f, nullptr);
        }
        break;
    case GS_BACK_TO_PAUSE:
        // The pause menu is still the one shown earlier, so it is only moved back into place and
        // not shown afresh.
        if (mEscMenu)
            mEscMenu->ResetPosition();
        mNewGameState = GS_PAUSE;
        break;
    case GS_REQUEST_WIDE_CHANGE:
        // The number tells the main loop what to do: 1 applies mNewDevInitParams, 2 changes just
        // the wide setting and 3 restores old parameters. UpdateDisplayChange waits until it is
        // back to 0.
        mDisplayRequest = 2;
        mNewGameState = GS_WIDE_CHANGE;
        break;
    case GS_REQUEST_DISPLAY_CHANGE:
        mDisplayRequest = 1;
        mNewGameState = GS_DISPLAY_CHANGE;
        break;
    case GS_KEEP_DISPLAY:
        if (mSaveOptionsMenu)
            mSaveOptionsMenu->Show();
        break;
    case GS_REVERT_DISPLAY:
        // The parameters must be in place before the request is posted. GS_DISPLAY_REVERTING then
        // waits for the answer.
        mNewDevInitParams = mSavedDevInitParams;
        mDisplayRequest = 3;
        mNewGameState = GS_DISPLAY_REVERTING;
        break;
    case GS_TOO_MANY_USERS:
        if (mUserNameMenuMnogo)
            mUserNameMenuMnogo->Show();
        break;
    case GS_LEAVE_GAME:
        mNewGameState = GS_IN_GAME;
        if (mLogic)
            mLogic->LeaveGame();
        break;
    case GS_CONTINUE_GAME:
        mNewGameState = GS_IN_GAME;
        if (mLogic)
            mLogic->UnPause();
        break;
    case GS_RETURN_TO_GAME:
        mNewGameState = GS_IN_GAME;
        break;
    case GS_OPEN_GUIDE:
        // The guide lies over the running game, so the state stays GS_IN_GAME. UpdateInGame calls
        // UnPause when the guide closes.
        mNewGameState = GS_IN_GAME;
        if (mGuideWnd)
            mGuideWnd->Show(1);
        break;
    default:
        break;
    }
    // The switch may have redirected mNewGameState, so it is read again here; afterwards both
    // states are equal and UpdateState rests.
    mGameState = mNewGameState;
}

int CGame::Render()
{
    SetCameraTransforms();
    // With the depth test off, the order of the calls decides what covers what: the screen, the
    // quit confirmation, the warning, the letterbox, the cursor and last the pause overlay.
    SetDepthTest(0);
    RenderByState();
    if (mExitMenuShown && mExitMenu)
        mExitMenu->Render();
    RenderIfVisible(mBadWindowModeMenu);
    RenderOverlay(mWideBack);
    if (mGameState != GS_LOADING)
        RenderCursor(mCurrentProfile.SystemCursor);
    if (mPaused)
        RenderOverlay(mPauseBack);
    // The state changes after drawing, so Update and Render of one frame work on the same state,
    // and a change posted in Update shows in the next frame. While the confirmation is up, a
    // posted change waits.
    if (!mExitMenuShown)
        UpdateState();
    return 1;
}

// Draws the background of options, credits and the display screens, chosen by mReturnState as in
// MainMenuBehind.
void CGame::RenderBehind()
{
    if (mReturnState == GS_PAUSE)
    {
        if (mLogic)
            mLogic->Render();
    }
    else if (mMainMenu)
        mMainMenu->Render();
}

// Draws from back to front: the game, then the dialogs, then the guide on top.
void CGame::RenderInGame()
{
    if (mLogic)
        mLogic->Render();
    if (mSelectDifficultyMenu)
        mSelectDifficultyMenu->Render();
    RenderIfVisible(mBeyondMenu);
    RenderIfVisible(mDataWindow);
    if (mGuideWnd)
        mGuideWnd->Render();
}

void CGame::RenderByState()
{
    auto render = [](auto* menu)
    {
        if (menu)
            menu->Render();
    };
    switch (mGameState)
    {
    case GS_MAIN_MENU:
    case GS_INTRO:
        render(mMainMenu);
        break;
    case GS_OPTIONS:
    // These states wait for the main loop's answer, and the options menu stays on screen
    // meanwhile.
    case GS_DISPLAY_CHANGE:
    case GS_WIDE_CHANGE:
    case GS_DISPLAY_REVERTING:
        RenderBehind();
        render(mOptionsMenu);
        break;
    case GS_CREDITS:
        RenderBehind();
        render(mCreditsMenu);
        break;
    case GS_KEEP_DISPLAY:
        RenderBehind();
        render(mSaveOptionsMenu);
        break;
    case GS_USER_MENU:
        render(mMainMenu);
        render(mUserMenu);
        break;
    case GS_USER_NAME:
    case GS_USER_NAME_FIRST:
    case GS_USER_NAME_NEW:
        render(mMainMenu);
        render(mUserNameMenu);
        break;
    case GS_USER_DELETE:
        render(mMainMenu);
        render(mUserDeleteMenu);
        break;
    case GS_USER_EXIST:
        render(mMainMenu);
        render(mUserExistMenu);
        break;
    case GS_TOO_MANY_USERS:
        render(mMainMenu);
        render(mUserNameMenuMnogo);
        break;
    case GS_IN_GAME:
    case GS_LEAVE_GAME:
    case GS_CONTINUE_GAME:
    case GS_OPEN_GUIDE:
        RenderInGame();
        break;
    case GS_PAUSE:
        if (mLogic)
            mLogic->Render();
        render(mEscMenu);
        break;
    case GS_LOADING:
        if (mLoadProgress)
        {
            // Loading ends here and not in Update: the GS_INTRO posted below is picked up by
            // UpdateState at the end of this same Render.
            mLoadProgress->Step(1);
            if (mLoadProgress->GetState() != 0)
                mNewGameState = GS_INTRO;
        }
        else
            mNewGameState = GS_INTRO;
        break;
    default:
        break;
    }
}

void CGame::Pause()
{
    // A change posted while in the game is applied now instead of waiting for the end of the next
    // Render.
    if (mGameState == GS_IN_GAME && mLogic)
        UpdateState();
    mPaused = 1;
    LoadOverlay(mPauseBack);
}

// Undoes Pause, and also sets the camera, the options menu and the pointer mode again before the
// overlay is unloaded.
void CGame::UnPause()
{
    SetupCamera();
    if (mGameState == GS_OPTIONS && mOptionsMenu)
        mOptionsMenu->UnPause();
    ShowSystemCursor(mCurrentProfile.SystemCursor);
    mPaused = 0;
    UnLoadOverlay(mPauseBack);
}

// Asks for a quit that Update handles in its next frame. If the confirmation is up it is closed
// and the result is false; Update then sees request 1 with the window gone, posts GS_QUIT, and
// finishes the closing work in the same frame. Otherwise the result is true.
bool CGame::CloseRequest()
{
    mExitRequest = 1;
    if (mExitMenuShown)
    {
        mExitMenuShown = 0;
        return false;
    }
    return true;
}
