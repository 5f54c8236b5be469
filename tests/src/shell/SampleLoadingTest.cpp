// The loading sequence on a copy of the bundled sample: real forms, sound lists, emitters and fonts
// through the engine systems of a core whose render system records its draws instead of drawing.
#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/gui/TextManager.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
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
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/Game.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// Every window of the menu table in its order, with its file and load flags.
struct SMenu
{
    // A function rather than the window pointer itself: the globals are filled by Load, after this
    // table is built, so the pointer has to be read when the loop asks for it.
    CMenuWindow* (*get)();
    const wchar_t* file;
    int flags;
};
// Slot is the global variable itself, not its value, so each call returns what it holds at that
// moment. The getters share one signature because the derived window pointer converts to
// CMenuWindow* on return.
template <auto& Slot> CMenuWindow* Get()
{
    return Slot;
}
// File names do not always follow the variable: mWallpaperMenu loads WallpaperOkMenu.xml and
// mNoSoundMenu loads NoSound.xml. The hint menus and mDataWindow are checked apart from this
// table.
const SMenu kMenus[] = {
    {&Get<mMainMenu>, L"MainMenu", 3},
    {&Get<mUserMenu>, L"UserMenu", 9},
    {&Get<mUserNameMenu>, L"UserNameMenu", 9},
    {&Get<mUserDeleteMenu>, L"UserDeleteMenu", 9},
    {&Get<mUserExistMenu>, L"UserExistMenu", 9},
    {&Get<mUserNameMenuMnogo>, L"UserNameMenuMnogo", 9},
    {&Get<mOptionsMenu>, L"OptionsMenu", 9},
    {&Get<mSaveOptionsMenu>, L"SaveOptionsMenu", 9},
    {&Get<mSelectDifficultyMenu>, L"SelectDifficultyMenu", 9},
    {&Get<mEscMenu>, L"EscMenu", 9},
    {&Get<mCreditsMenu>, L"CreditsMenu", 9},
    {&Get<mExitMenu>, L"ExitMenu", 9},
    {&Get<mGamePanel>, L"GamePanel", 9},
    {&Get<mDnevnik>, L"Dnevnik", 9},
    {&Get<mLibrary>, L"Library", 9},
    {&Get<mMap>, L"Map", 9},
    {&Get<mRolikInterfaceMenu>, L"RolikInterfaceMenu", 1},
    {&Get<mUserDestroyMenu>, L"UserDestroyMenu", 9},
    {&Get<mNoSoundMenu>, L"NoSound", 9},
    {&Get<mBeyondMenu>, L"BeyondMenu", 9},
    {&Get<mBonusDisableMenu>, L"BonusDisable", 9},
    {&Get<mPlayMenu>, L"PlayMenu", 9},
    {&Get<mWarningMenu>, L"WarningMenu", 9},
    {&Get<mWinMenu>, L"WinMenu", 9},
    {&Get<mWallpaperMenu>, L"WallpaperOkMenu", 9},
    {&Get<mExtrasMenuExt>, L"ExtrasMenuExt", 9},
    {&Get<mGameMsgWnd>, L"GameMessageWindow", 9},
    {&Get<mGuideWnd>, L"GuideWnd", 9},
    {&Get<mBadWindowModeMenu>, L"BadWindowMode", 9},
};

// GoogleTest builds a new fixture for each test, so each has its own game copy and core and may
// delete data files without touching the source tree. The shell's globals belong to the whole
// process and must be put back at the end.
class SampleLoadingTest : public ::testing::Test
{
protected:
    SampleLoadingTest()
    {
        // The copy has to exist before StartShellOn, which reads DataLoc\config.xml from this
        // root.
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mGameRoot, fs::copy_options::recursive);
        fs::create_directories(mDir / "user");
        // What the application's start-up does, on this core: files, texts, renderer, fonts, sound.
        mFontsRegistered = merrow::test::StartShellOn(mCore, mGameRoot, mDir / "user");
    }
    ~SampleLoadingTest() override
    {
        // mGame is null when the test never reached Load. Otherwise the game goes first, while the
        // globals still point at the core; mCore itself is a member and outlives this body.
        if (mGame)
        {
            mGame->Release();
            delete mGame;
            // Without this, a later fixture that stops before Load would release the same game
            // again.
            mGame = nullptr;
        }
        merrow::test::EndShellStartUp();
    }

    // Gives 0 when Init fails and otherwise what Start returns, 1 being success. The game stays in
    // mGame even after a failure, so the destructor still frees it.
    int Load()
    {
        mGame = new CGame();
        return mGame->Init(&mCore) ? mGame->Start() : 0;
    }
    // Void, because ASSERT_ macros leave a function with a plain return. FramesToMainMenu gives up
    // after five frames without a word, so the state is checked afterwards.
    void ReachMainMenu()
    {
        ASSERT_EQ(Load(), 1) << mLog.Text();
        merrow::test::FramesToMainMenu([&] { Frame(); });
        ASSERT_EQ(mGameState, GS_MAIN_MENU);
    }
    // One step of 16 ms, about 60 frames a second. Update returns 0 once the game is to end, so a
    // quit has to be checked by calling Update directly.
    void Frame()
    {
        ASSERT_NE(mGame->Update(0.016f), 0);
        mGame->Render();
    }
    // Frames until the window's opening or closing animation has ended (the last one applies a state
    // its closing handed over).
    void Settle(CMenuWindow* window)
    {
        // 200 frames are 3.2 seconds of game time. Reaching the limit is not reported here, so
        // callers check state and visibility afterwards.
        for (int i = 0; i < 200; ++i)
        {
            Frame();
            // Tested after the frame, so at least one frame runs following a click.
            if (window->GetTransitionState() == 0)
                break;
        }
    }
    // Runs the command the form's child is bound to, as a click on it would; false when the code
    // registered no command of that name.
    static bool Click(qelgame::CGUIForm* form, const wchar_t* child)
    {
        qelgame::CGUIBaseObject* widget = form ? form->GetChild(child) : nullptr;
        return widget && qelgame::CScriptFunctions().RunCommand(widget->GetCommand().c_str(), widget, -1);
    }

    // Order matters: mGameRoot is built from mDir, and mRender refers into mCore. Members go in
    // reverse, so the core is destroyed before the log capture and the folder.
    merrow::test::TempDir mDir;
    fs::path mGameRoot = mDir / "game";
    merrow::test::CLogCapture mLog;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    qelcore::CRenderSystem& mRender = *mCore.GetRender();
    // Kept for a test to check, since a constructor cannot use ASSERT_ macros.
    bool mFontsRegistered = false;
};

TEST_F(SampleLoadingTest, EveryMenuLoadsInOrderAnOptionalWindowAndASoundListMayBeMissing)
{
    ASSERT_TRUE(mFontsRegistered) << mLog.Text();
    // Both files go after the shell's start-up and before Load, so only the loading sequence meets
    // their absence.
    fs::remove(mGameRoot / "Data" / "Interface" / "DataWindow.xml");
    fs::remove(mGameRoot / "DataLoc" / "SoundsKV" / "Sounds.xml");
    ASSERT_EQ(Load(), 1) << mLog.Text();

    for (const SMenu& menu : kMenus)
    {
        CMenuWindow* form = menu.get();
        ASSERT_NE(form, nullptr) << qelcore::WideToUtf8(menu.file);
        EXPECT_EQ(form->GetFormPath(), std::wstring(L"Data\\Interface\\") + menu.file + L".xml");
        EXPECT_EQ(form->GetLoadFlags(), menu.flags) << qelcore::WideToUtf8(menu.file);
        // The scroll collection draws only models of its own; its form has no children.
        if (std::wstring(menu.file) != L"Library")
        {
            EXPECT_GT(form->GetChildCount(), 0) << qelcore::WideToUtf8(menu.file);
        }
        EXPECT_FALSE(form->GetVisible())
            << qelcore::WideToUtf8(menu.file) << " is shown before it is asked for";
    }
    for (CHintMenu* hint : {mHintMenu, mHintMenu2, mHintMenu3})
    {
        ASSERT_NE(hint, nullptr);
        // The messages the panel, the map and the diary show, with their texts.
        for (const wchar_t* name : {L"HintHint", L"HintHintHOG", L"HintHintPush", L"HintDnevnik", L"HintMap",
                                    L"HintMap2", L"HintKeyPanel", L"HintCandle"})
        {
            // Each of the three menus must know all eight names, 24 lookups in all.
            EXPECT_EQ(hint->Select(name), 1) << qelcore::WideToUtf8(name);
            const SHintMessage* message = hint->FindMessage(name);
            EXPECT_TRUE(message && !message->text.empty() && message->hasCheck) << qelcore::WideToUtf8(name);
        }
    }
    EXPECT_EQ(mDataWindow, nullptr);
    // The missing list is logged once; the other one's sounds are there.
    EXPECT_EQ(mLog.Count("Load games sound."), 1u);
    EXPECT_NE(mSoundSys->GetState(L"I_Otkrytie_okna"), qelgame::CGameSoundSystem::SOUND_UNKNOWN);
    EXPECT_EQ(mSoundSys->GetState(L"MainMenu"), qelgame::CGameSoundSystem::SOUND_UNKNOWN);
    EXPECT_GT(mParticleStateManager->GetCount(), 0);

    merrow::test::FramesToMainMenu([&] { Frame(); });
    ASSERT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_TRUE(mMainMenu->GetVisible());
    // The main menu draws its backdrop under its form.
    mRender.Begin();
    mGame->Render();
    // Matched by part of the texture name, so folder and extension do not matter. One such draw is
    // enough.
    bool backdrop = false;
    for (const qelcore::SDrawRecord& draw : mRender.GetDrawRecords())
        backdrop = backdrop || draw.info.texture[0].find(L"mm_back") != std::wstring::npos;
    EXPECT_TRUE(backdrop);
}

TEST_F(SampleLoadingTest, AMissingRequiredMenuStopsTheLoadWhereItStands)
{
    // EscMenu is the tenth entry of kMenus, so its neighbours, SelectDifficultyMenu and
    // CreditsMenu, mark the spot where loading stopped.
    fs::remove(mGameRoot / "Data" / "Interface" / "EscMenu.xml");
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(mLog.Count("Load esc menu."), 1u);
    EXPECT_EQ(mLog.Count("Load interface !!!"), 1u);
    // The menus before it were made, the ones after it never were.
    EXPECT_NE(mSelectDifficultyMenu, nullptr);
    EXPECT_EQ(mEscMenu, nullptr);
    EXPECT_EQ(mCreditsMenu, nullptr);
}

TEST_F(SampleLoadingTest, TheMenusButtonsAskForTheirStates)
{
    ReachMainMenu();

    // Options from the main menu, and back.
    ASSERT_TRUE(Click(mMainMenu, L"B_options"));
    // Opening takes one frame to change the state. Closing needs Settle, because the state is
    // handed over only when the closing animation ends.
    Frame();
    EXPECT_EQ(mGameState, GS_OPTIONS);
    EXPECT_TRUE(mOptionsMenu->GetVisible());
    ASSERT_TRUE(Click(mOptionsMenu, L"BCancel"));
    Settle(mOptionsMenu);
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_FALSE(mOptionsMenu->GetVisible());

    // Quit, then think better of it; quit again and mean it.
    ASSERT_TRUE(Click(mMainMenu, L"B_quit"));
    Frame();
    EXPECT_TRUE(mExitMenu->GetVisible());
    ASSERT_TRUE(Click(mExitMenu, L"BNo"));
    Settle(mExitMenu);
    EXPECT_FALSE(mExitMenu->GetVisible());
    EXPECT_EQ(mExitMenuShown, 0);
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    ASSERT_TRUE(Click(mMainMenu, L"B_quit"));
    Frame();
    ASSERT_TRUE(Click(mExitMenu, L"BYes"));
    // Settle stops at the frame that ends the closing, before another Frame could assert on the 0
    // that Update returns in GS_QUIT.
    Settle(mExitMenu);
    EXPECT_EQ(mGameState, GS_QUIT);
    EXPECT_EQ(mGame->Update(0.016f), 0);
}

TEST_F(SampleLoadingTest, ThePauseMenuContinuesTheGame)
{
    ReachMainMenu();
    // Requested directly, without going through a profile or a game start. Render alone applies
    // the pending state; no Update is needed.
    mNewGameState = GS_PAUSE;
    mGame->Render();
    ASSERT_EQ(mGameState, GS_PAUSE);
    EXPECT_TRUE(mEscMenu->GetVisible());
    ASSERT_TRUE(Click(mEscMenu, L"BContinue"));
    Settle(mEscMenu);
    EXPECT_EQ(mGameState, GS_IN_GAME);
    EXPECT_FALSE(mEscMenu->GetVisible());
}

TEST_F(SampleLoadingTest, TheMainMenusLeavesAndRaysAreSceneObjectsThatDraw)
{
    ReachMainMenu();
    EXPECT_EQ(mMainMenu->GetLeafObjectCount(), 1);
    EXPECT_EQ(mMainMenu->GetRayObjectCount(), 2);
    mRender.Begin();
    mGame->Render();
    // Counts draws whose first texture is a leaf. The object count above only shows that the
    // leaves exist, not that they reach the renderer.
    std::size_t leaves = 0;
    for (const qelcore::SDrawRecord& draw : mRender.GetDrawRecords())
        leaves += draw.info.texture[0].find(L"mm_leaf") != std::wstring::npos ? 1 : 0;
    EXPECT_GT(leaves, 0u) << "the leaves fall over the menu's backdrop";
}
} // namespace
