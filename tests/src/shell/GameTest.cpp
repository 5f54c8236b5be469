/*
 * Drives a real CGame from Init and Start through loading to the main menu and on to quitting,
 * without the application around it. The tests play the menus' part by writing shell globals such
 * as mNewGameState, mExitRequest and mStateAfterClose, then run frames: Update does the work,
 * Render applies a requested state, and the fixture answers display requests as the main loop
 * would. Because these states are globals, the fixture resets them before each test and releases a
 * game that is still there afterwards. Form files, ini name and log must be in place before Init.
 */
#include "src/shell/Game.h"

#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"
#include "engine/file/IniStore.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/interface/BadWindowModeMenu.h"
#include "src/interface/DataWindow.h"
#include "src/interface/EscMenu.h"
#include "src/interface/ExitMenu.h"
#include "src/interface/MainMenu.h"
#include "src/interface/OptionsMenu.h"
#include "src/interface/SaveOptionsMenu.h"
#include "src/interface/UserMenu.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Each name becomes a form file in the fixture. A menu whose form is required stops the loading
// when its file is missing, so a new required menu needs its name here or the tests that load the
// game will fail.
const char* const kForms[] = {
    "MainMenu",
    "UserMenu",
    "UserNameMenu",
    "UserDeleteMenu",
    "UserExistMenu",
    "UserNameMenuMnogo",
    "OptionsMenu",
    "SaveOptionsMenu",
    "SelectDifficultyMenu",
    "EscMenu",
    "CreditsMenu",
    "ExitMenu",
    "GamePanel",
    "PredmetMenu",
    "HintMenu",
    "Dnevnik",
    "Library",
    "Map",
    "RolikInterfaceMenu",
    "UserDestroyMenu",
    "NoSound",
    "BeyondMenu",
    "BonusDisable",
    "PlayMenu",
    "WarningMenu",
    "WinMenu",
    "WallpaperOkMenu",
    "ExtrasMenuExt",
    "GameMessageWindow",
    "GuideWnd",
    "DataWindow",
    "BadWindowMode",
};

// A file that cannot be opened gives an empty string and no error, so a search for an expected
// message then fails by itself.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A game root with a form file for every menu, a user data folder with a log and game.ini.
class GameTest : public ::testing::Test
{
protected:
    // mDir and mFs are already built when this body runs, so the folders appear after the file
    // system was created on top of them.
    GameTest()
    {
        std::filesystem::create_directories(mDir / "game" / "Data" / "Interface");
        // Kept beside the game root and not inside it, so the log, game.ini and the profiles stay
        // out of the game's own files.
        std::filesystem::create_directories(mDir / "user");
        for (const char* form : kForms)
            WriteForm(form);
        WriteStory();
        mUserDataFolder = qelcore::Utf8ToWide((mDir / "user").string());
        mAppConfig.IniFileName = L"game.ini";
        // Opened before a test creates its game, so messages from Init and Start can be read
        // through Log().
        qelcore::InitDebugSystem(mUserDataFolder.c_str(), L"log.html");
        ResetStates();
        mCurrentProfile = CUserProfile{};
        // The starting point the display tests compare with: full screen, 1920 x 1080, not wide.
        mDevInitParams = {1, 1, 1920, 1080, 60, 22, 0, 0, 0};
        // Just two sizes exist. A profile asking for 1024 x 768 can be served, one asking for 1600
        // x 900 cannot.
        mDisplayModes = {{1024, 768, {60}}, {1920, 1080, {60}}};
    }
    // Also cleans up when an ASSERT left the test early. Tests that delete the game themselves
    // must set mGame to null, or it would be released and deleted again here.
    ~GameTest() override
    {
        if (mGame)
        {
            mGame->Release();
            delete mGame;
            mGame = nullptr;
        }
        // Comes after the game has been released, so the log is still open during Release.
        qelcore::ShutdownDebugSystem();
        mAppConfig.IniFileName.clear();
        mDisplayModes.clear();
    }
    // Also called in the middle of a test, to judge a new request without leftovers of the one
    // before.
    static void ResetStates()
    {
        mGameState = mNewGameState = mStateAfterClose = mReturnState = mStateBeforeExit = 0;
        mExitRequest = mExitMenuShown = mDisplayRequest = mDisplayResult = 0;
    }
    // Truncates an existing file and restores one taken away by RemoveForm, so a test can break
    // the loading and repair it again.
    void WriteForm(const std::string& name)
    {
        std::ofstream(mDir / "game" / "Data" / "Interface" / (name + ".xml"))
            << (name == "HintMenu" ? "<HintMenu><MessageBox/></HintMenu>" : "<Form/>");
        mFs.InvalidateCache(); // the file system lists a folder once
    }
    // The story's lists, each present and empty.
    void WriteStory()
    {
        const std::pair<const char*, const char*> files[] = {
            {"Data/Logic/Steps.xml", "<Steps/>"},           {"Data/Level/Levels.xml", "<Levels/>"},
            {"Data/Regions/FormRegion.xml", "<Form/>"},     {"Data/Regions/Regions.xml", "<Regions/>"},
            {"Data/MiniGame/MiniGames.xml", "<MiniGame/>"}, {"Data/Roliki/Roliki.xml", "<Roliki/>"},
            {"Data/Logic/predmets.xml", "<Panel/>"},        {"Data/Logic/hog_predmets.xml", "<Predmets/>"},
            {"Data/Interface/GPDialogs.xml", "<Dialogs/>"}, {"Data/Logic/logic.xml", "<Logic/>"},
        };
        for (const auto& [file, text] : files)
        {
            const std::filesystem::path path = mDir / "game" / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
    }
    // Has to run before Load, which is when the forms are read.
    void RemoveForm(const std::string& name)
    {
        std::filesystem::remove(mDir / "game" / "Data" / "Interface" / (name + ".xml"));
        mFs.InvalidateCache();
    }
    std::string Log() { return ReadAll(mDir / "user" / "log.html"); }
    std::string Ini() { return ReadAll(mDir / "user" / "game.ini"); }
    // Call it before Start, which reads the volumes and picks the player. A value set after a full
    // load would be overwritten by Release.
    void SetIni(const std::wstring& key, const std::wstring& value)
    {
        qelfile::CIniStore((mDir / "user" / "game.ini").string()).SetString(L"Game", key, value);
    }

    // Init and Start as the application does.
    int Load()
    {
        // Replaces the pointer without looking at the old one, so an earlier game must be released
        // and deleted first. On failure mGame stays set, and the test or the destructor can still
        // release it.
        mGame = new CGame();
        if (!mGame->Init(nullptr))
            return 0;
        return mGame->Start();
    }
    // One main-loop frame: update, draw (which applies a requested state), and the display request
    // carried out as the loop would, successfully unless told otherwise.
    int Frame(int displayResult = 0)
    {
        // A zero from Update means the game wants to end. Nothing is drawn then, and a pending
        // display request stays as it is.
        if (!mGame->Update(0.016f))
            return 0;
        mGame->Render();
        // Request 1 is a device change and gets the caller's result, 0 for success or 1 for
        // failure. Request 3 goes back to the old parameters and is answered with 2. Request 2
        // touches no device, so mDisplayResult keeps its value.
        if (mDisplayRequest == 1 || mDisplayRequest == 3)
            mDisplayResult = mDisplayRequest == 3 ? 2 : displayResult;
        // Cleared on each drawn frame so one request is not answered twice. A test that wants to
        // see a request must therefore use raw frames.
        mDisplayRequest = 0;
        return 1;
    }
    // Closes a dialog and runs frames until its closing animation has ended and handed its state
    // over (the last frame applies it); raw frames leave the display requests alone.
    void CloseDialog(CMenuWindow* window, bool raw = false)
    {
        // Set mStateAfterClose before calling this: it is the state handed over when the animation
        // ends.
        window->Close();
        // The limit is 200 frames of 0.016 s, about 3.2 s of game time. A dialog that does not
        // finish lets the loop run out, and the caller's state check fails where an endless loop
        // would hang.
        for (int i = 0; i < 200; ++i)
        {
            if (raw)
            {
                mGame->Update(0.016f);
                mGame->Render();
            }
            else
                Frame();
            if (window->GetTransitionState() == 0)
                break;
        }
    }
    // The ASSERT macros return without a value, so this must be void. A failure leaves this
    // helper, not the test that called it.
    void ReachMainMenu()
    {
        ASSERT_EQ(Load(), 1);
        EXPECT_EQ(mGameState, GS_LOADING);
        merrow::test::FramesToMainMenu([&] { Frame(); });
        ASSERT_EQ(mGameState, GS_MAIN_MENU);
    }
    // Fields without a parameter keep CUserProfile's defaults; a test sets others, such as a
    // volume, on the result.
    CUserProfile Profile(const std::wstring& name, int fullScreen, int w, int h, int wide)
    {
        CUserProfile p;
        p.Name = name;
        p.FullScreen = fullScreen;
        p.Width = w;
        p.Height = h;
        p.Wide = wide;
        return p;
    }

    // Must stay above mFs, which is built from its path and is destroyed first.
    merrow::test::TempDir mDir;
    qelfile::CFileSystem mFs{(mDir / "game").string()};
};

TEST_F(GameTest, LoadingCreatesEveryMenuAndReachesTheMainMenu)
{
    ReachMainMenu();
    // These two windows are optional, so they exist here because their forms do; the test that
    // removes both forms expects null.
    EXPECT_NE(mDataWindow, nullptr);
    EXPECT_NE(mBadWindowModeMenu, nullptr);
    EXPECT_EQ(mMainMenu->GetFormPath(), L"Data\\Interface\\MainMenu.xml");
    EXPECT_EQ(mMainMenu->GetLoadFlags(), 3);
    EXPECT_TRUE(mMainMenu->GetVisible());
    // No sound list exists here: logged, and loading went on.
    EXPECT_NE(Log().find("Load games sound."), std::string::npos);
}

TEST_F(GameTest, ADialogFileThatDoesNotLoadStopsTheLoading)
{
    // Overwrites the valid empty list from the constructor with XML that breaks off.
    std::ofstream(mDir / "game" / "Data" / "Interface" / "GPDialogs.xml") << "<Dialogs><broken";
    mGame = new CGame();
    ASSERT_TRUE(mGame->Init(nullptr));
    EXPECT_EQ(mGame->Start(), 0);
    const std::string log = Log();
    // Two messages are expected: the one from reading the file and the one from the loading step
    // that gave up because of it.
    EXPECT_NE(log.find("No load dialog for gamepanel personages."), std::string::npos);
    EXPECT_NE(log.find("load dialogs personag!!!"), std::string::npos);
    EXPECT_EQ(mMainMenu, nullptr) << "the menus after the dialogs were never made";
}

TEST_F(GameTest, AMissingSoundListIsLoggedAndLoadingGoesOn)
{
    // The constructor makes no sound list. This test adds one, so one list is found and the other
    // is still missing.
    std::filesystem::create_directories(mDir / "game" / "DataLoc" / "Sounds");
    std::filesystem::copy_file(std::filesystem::path(MERROW_FIXTURES) / "sound" / "tone.ogg",
                               mDir / "game" / "DataLoc" / "Sounds" / "tone.ogg");
    std::ofstream(mDir / "game" / "DataLoc" / "Sounds" / "Sounds.xml")
        << R"(<Sounds><Sound Name="MainMenu" File="DataLoc\Sounds\tone.ogg" Channel="1" Loop="1"/>
                     <Sound Name="I_Click" File="DataLoc\Sounds\tone.ogg" Channel="2"/></Sounds>)";
    // Lives on the stack, while the fixture releases the game after the test body has ended.
    // mSoundSys therefore has to be cleared before this object goes away.
    qelgame::CGameSoundSystem sound;
    sound.Init(4);
    mSoundSys = &sound;
    // The counter is a global, so it is set to zero for the check at the end to hold whichever
    // tests ran before.
    mSoundLoadCount = 0;
    ReachMainMenu();
    mSoundSys = nullptr;
    EXPECT_NE(sound.GetState(L"I_Click"), qelgame::CGameSoundSystem::SOUND_UNKNOWN);
    // The main menu's music started when the menu was entered.
    EXPECT_EQ(sound.GetState(L"MainMenu"), qelgame::CGameSoundSystem::SOUND_PLAYING);
    std::string log = Log();
    size_t first = log.find("Load games sound.");
    ASSERT_NE(first, std::string::npos); // the second list is missing
    // Searching on from one character after the first hit finds a second message if there is one.
    // None means that exactly one list failed.
    EXPECT_EQ(log.find("Load games sound.", first + 1), std::string::npos);
    EXPECT_EQ(mSoundLoadCount, 2);
}

TEST_F(GameTest, OptionalWindowsMayBeMissingRequiredOnesMayNot)
{
    RemoveForm("DataWindow");
    RemoveForm("BadWindowMode");
    ReachMainMenu();
    EXPECT_EQ(mDataWindow, nullptr);
    EXPECT_EQ(mBadWindowModeMenu, nullptr);
    // Done by hand because the second Load below puts a new game into mGame.
    mGame->Release();
    delete mGame;
    mGame = nullptr;

    // The two optional forms are still missing here, so the esc menu message is what shows which
    // form stopped the loading.
    RemoveForm("EscMenu");
    EXPECT_EQ(Load(), 0);
    std::string log = Log();
    EXPECT_NE(log.find("Load esc menu."), std::string::npos);
    EXPECT_NE(log.find("Load interface !!!"), std::string::npos);
}

TEST_F(GameTest, LastPlayerIsFoundWithoutRegardToCaseElseTheFirst)
{
    struct SCase
    {
        std::wstring stored, expect;
    };
    // bob finds BoB and takes over the profile's spelling. An unknown or empty name falls back to
    // Alice, the profile added first.
    const SCase cases[] = {{L"bob", L"BoB"}, {L"nobody", L"Alice"}, {L"", L"Alice"}};
    for (const SCase& c : cases)
    {
        SetIni(L"PlayerName", c.stored);
        // Clears the profiles of the round before, which would otherwise still be on disk when the
        // next game starts.
        std::filesystem::remove_all(mDir / "user" / "Users");
        mGame = new CGame();
        ASSERT_EQ(mGame->Init(nullptr), 1);
        // The profiles have to be added between the two calls: Init provides mUserProfiles and
        // Start chooses the player. That is why Load is not used here.
        mUserProfiles->AddUser(Profile(L"Alice", 1, 1920, 1080, 0));
        mUserProfiles->AddUser(Profile(L"BoB", 1, 1920, 1080, 0));
        ASSERT_EQ(mGame->Start(), 1);
        EXPECT_EQ(mCurrentProfile.Name, c.expect);
        // Read before Release, so it is Start itself that writes the chosen name back.
        EXPECT_NE(Ini().find("PlayerName=" + qelcore::WideToUtf8(c.expect)), std::string::npos) << Ini();
        mGame->Release();
        delete mGame;
        mGame = nullptr;
    }

    // No profiles: an empty current name.
    std::filesystem::remove_all(mDir / "user" / "Users");
    SetIni(L"PlayerName", L"Alice");
    // A name left over from before shows whether Start really clears it when no profile exists.
    mCurrentProfile.Name = L"stale";
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(mCurrentProfile.Name.empty());
}

TEST_F(GameTest, ReleaseWritesOnlyWhatWasReadAndChosen)
{
    SetIni(L"PlayerName", L"Alice");
    // MusikVolume is left out on purpose: once it turns up in the file, Release has written the
    // volumes.
    SetIni(L"SoundVolume", L"0.300000");
    // Cancelled before the load began: nothing was read, nothing is written.
    mGame = new CGame();
    ASSERT_EQ(mGame->Init(nullptr), 1);
    mGame->Release();
    std::string ini = Ini();
    EXPECT_NE(ini.find("PlayerName=Alice"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("MusikVolume"), std::string::npos) << ini;
    delete mGame;
    mGame = nullptr;

    // Failed after the volumes were read but before a player was chosen: the volumes go back, the
    // name stays.
    RemoveForm("MainMenu");
    // Without the main menu's form the loading stops after the volumes were read and before a
    // player was chosen.
    EXPECT_EQ(Load(), 0);
    mGame->Release();
    ini = Ini();
    EXPECT_NE(ini.find("PlayerName=Alice"), std::string::npos) << ini;
    EXPECT_NE(ini.find("SoundVolume=0.300000"), std::string::npos) << ini;
    // The ini held no MusikVolume, so this is the default, written with six decimals like the
    // other volume.
    EXPECT_NE(ini.find("MusikVolume=1.000000"), std::string::npos) << ini;
    delete mGame;
    mGame = nullptr;

    // A whole load: the volumes and the chosen name (none here: no profiles).
    WriteForm("MainMenu");
    ASSERT_EQ(Load(), 1);
    // Changed after loading, so finding 0.5 in the file shows that Release writes the current
    // volume and not the 0.3 read at the start.
    mSoundVolume = 0.5f;
    // The game is not deleted here, so the fixture's destructor calls Release on it once more.
    // Release must stay callable twice.
    mGame->Release();
    ini = Ini();
    EXPECT_NE(ini.find("SoundVolume=0.500000"), std::string::npos) << ini;
    // The line break right after the equals sign proves the value empty; Alice from the earlier
    // steps has been replaced.
    EXPECT_NE(ini.find("PlayerName=\n"), std::string::npos) << ini;
}

TEST_F(GameTest, MenusRequestStatesAndDialogsHandThemBack)
{
    ReachMainMenu();
    // Options from the main menu and back.
    mNewGameState = GS_OPTIONS;
    Frame();
    EXPECT_EQ(mGameState, GS_OPTIONS);
    EXPECT_TRUE(mOptionsMenu->GetVisible());
    // Does what leaving the options does: the state to return to becomes the one handed over on
    // closing. The test has not set mReturnState, so it relies on the game having done so.
    mStateAfterClose = mReturnState;
    CloseDialog(mOptionsMenu);
    EXPECT_EQ(mGameState, GS_MAIN_MENU);

    // The play command with the stand-in story: no steps, so back to the main menu.
    mNewGameState = GS_IN_GAME;
    Frame();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);

    // The pause menu, its options, and continuing.
    mNewGameState = GS_PAUSE;
    Frame();
    EXPECT_EQ(mGameState, GS_PAUSE);
    EXPECT_TRUE(mEscMenu->GetVisible());
    // Here the test sets the return state itself, as the pause menu would, so that the options
    // lead back to the pause and not to the main menu.
    mReturnState = GS_PAUSE;
    mStateAfterClose = GS_OPTIONS;
    CloseDialog(mEscMenu);
    EXPECT_EQ(mGameState, GS_OPTIONS);
    mStateAfterClose = mReturnState;
    CloseDialog(mOptionsMenu);
    EXPECT_EQ(mGameState, GS_PAUSE);
    // Continuing ends in GS_IN_GAME, although asking for GS_IN_GAME directly led back to the main
    // menu above.
    mStateAfterClose = GS_CONTINUE_GAME;
    CloseDialog(mEscMenu);
    EXPECT_EQ(mGameState, GS_IN_GAME);
}

TEST_F(GameTest, QuitConfirmationAndCloseRequests)
{
    ReachMainMenu();
    // Value 2 asks for the confirmation first; the close message further down quits without it.
    mExitRequest = 2;
    Frame();
    EXPECT_EQ(mExitMenuShown, 1);
    EXPECT_TRUE(mExitMenu->GetVisible());
    EXPECT_EQ(mStateBeforeExit, GS_MAIN_MENU);
    // A state asked for meanwhile waits until the confirmation has closed.
    mNewGameState = GS_OPTIONS;
    Frame();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    // Staying: the confirmation hands back the current state.
    mNewGameState = GS_MAIN_MENU;
    // The request for the options was still waiting. The line before replaces it, so closing the
    // confirmation does not lead there.
    mStateAfterClose = GS_MAIN_MENU;
    CloseDialog(mExitMenu);
    EXPECT_EQ(mExitMenuShown, 0);
    EXPECT_EQ(mGameState, GS_MAIN_MENU);

    // A close message while it is open closes at once.
    mExitRequest = 2;
    Frame();
    // False tells the application not to swallow the message, so the window may close.
    EXPECT_FALSE(mGame->CloseRequest());
    EXPECT_EQ(mExitMenuShown, 0);

    // Otherwise the message is swallowed and the game quits through state 9, saving the player.
    mUserProfiles->AddUser(Profile(L"Alice", 1, 1920, 1080, 0));
    mCurrentProfile = Profile(L"Alice", 1, 1920, 1080, 0);
    // Set after the profile was added, so the stored copy can get this volume only if quitting
    // saves the current player.
    mCurrentProfile.SoundVolume = 0.25f;
    ResetStates();
    EXPECT_TRUE(mGame->CloseRequest());
    // The frame that enters GS_QUIT still counts as running; it is the next Update that returns 0
    // and ends the loop.
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(mGameState, GS_QUIT);
    EXPECT_EQ(mGame->Update(0.016f), 0);
    CUserProfile saved;
    // FindUser returns a negative number when no profile matches, otherwise it fills saved. The
    // lower-case name matches Alice.
    ASSERT_GE(mUserProfiles->FindUser(L"alice", saved), 0);
    EXPECT_FLOAT_EQ(saved.SoundVolume, 0.25f);
}

TEST_F(GameTest, ChoosingAProfileAppliesItsDisplaySettings)
{
    ReachMainMenu();
    // Plays a player's choice in the user menu: store the profile, open the menu, make the profile
    // current and close. The raw frames leave mDisplayRequest standing for the checks that follow.
    auto choose = [&](const CUserProfile& p)
    {
        mUserProfiles->SaveUser(p);
        mNewGameState = GS_USER_MENU;
        Frame();
        ASSERT_EQ(mGameState, GS_USER_MENU);
        mCurrentProfile = p;
        mStateAfterClose = GS_MAIN_MENU;
        CloseDialog(mUserMenu, true);
    };

    // Same size, other wide flag: only the interface is recomputed (21, then 12).
    choose(Profile(L"Wide", 1, 1920, 1080, 1));
    EXPECT_EQ(mGameState, GS_WIDE_CHANGE);
    EXPECT_EQ(mDisplayRequest, 2);
    // Cleared by hand in place of the main loop, since raw frames do not do it.
    mDisplayRequest = 0;
    Frame();
    Frame();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_EQ(mDevInitParams.wide, 1);

    // A full-screen size no display mode has: the profile keeps the current mode.
    choose(Profile(L"Gone", 1, 1600, 900, 1));
    // The wide flag already matches from the step before, so the size is the one difference. No
    // device change starts, and the stored profile is corrected from 1600 x 900 to 1920 x 1080.
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    CUserProfile gone;
    ASSERT_GE(mUserProfiles->FindUser(L"Gone", gone), 0);
    EXPECT_EQ(gone.Width, 1920);
    EXPECT_EQ(gone.Height, 1080);

    // Another listed size: a device change (22 -> 11), then the keep-or-revert question (23).
    choose(Profile(L"Small", 1, 1024, 768, 1));
    EXPECT_EQ(mGameState, GS_DISPLAY_CHANGE);
    EXPECT_EQ(mDisplayRequest, 1);
    EXPECT_EQ(mNewDevInitParams.width, 1024);
    mDisplayRequest = 0;
    // Reports the device change as successful, as the main loop would.
    mDisplayResult = 0;
    Frame();
    Frame();
    EXPECT_EQ(mGameState, GS_KEEP_DISPLAY);
    EXPECT_TRUE(mSaveOptionsMenu->GetVisible());
    EXPECT_EQ(mDevInitParams.width, 1024);
    // The old parameters are kept until the player has answered, because reverting needs them.
    EXPECT_EQ(mSavedDevInitParams.width, 1920);

    // Revert: 24 -> 25 with the saved parameters, then back where the change began.
    mStateAfterClose = GS_REVERT_DISPLAY;
    CloseDialog(mSaveOptionsMenu, true);
    EXPECT_EQ(mGameState, GS_DISPLAY_REVERTING);
    EXPECT_EQ(mDisplayRequest, 3);
    EXPECT_EQ(mNewDevInitParams.width, 1920);
    Frame(); // the loop reverts: result 2
    Frame();
    Frame();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_EQ(mDevInitParams.width, 1920);
    // The profile has to go back along with the device, or it would still hold the refused 1024 x
    // 768.
    EXPECT_EQ(mCurrentProfile.Width, 1920);
}

TEST_F(GameTest, FailedDeviceChangeAsksForTheOldParametersBack)
{
    ReachMainMenu();
    mNewDevInitParams = mDevInitParams;
    // Changes a single field, so the full-screen flag is enough to tell new parameters from old in
    // the checks below.
    mNewDevInitParams.fullScreen = 0;
    mNewGameState = GS_REQUEST_DISPLAY_CHANGE;
    Frame(1); // the loop fails the change
    EXPECT_EQ(mGameState, GS_DISPLAY_CHANGE);
    EXPECT_EQ(mDisplayResult, 1);
    // Called directly because Frame would answer request 3 and clear it before it could be
    // checked.
    mGame->Update(0.016f);
    EXPECT_EQ(mGameState, GS_DISPLAY_CHANGE);
    EXPECT_EQ(mDisplayRequest, 3);
    // The game has put the old parameters back into mNewDevInitParams, so the loop needs no
    // special case for the way back.
    EXPECT_EQ(mNewDevInitParams.fullScreen, 1);
    // Completes the frame begun by the direct Update; the two lines after it stand in for the main
    // loop's answer.
    mGame->Render();
    mDisplayResult = 2; // the revert worked
    mDisplayRequest = 0;
    Frame();
    Frame();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_EQ(mDevInitParams.fullScreen, 1);
}
} // namespace
