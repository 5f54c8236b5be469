// The profile menus and the quit confirmation of the sample game, played through the shell with the
// mouse and the keyboard at the places the sample forms put their buttons (1024 x 768 design units,
// x to the right and z up from the centre of the screen): what the automated player does.

#include "engine/gui/GUIListBox.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/ExitMenu.h"
#include "src/interface/UserDeleteMenu.h"
#include "src/interface/UserExistMenu.h"
#include "src/interface/UserMenu.h"
#include "src/interface/UserNameMenu.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/Game.h"
#include "src/shell/IniFile.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace
{
namespace fs = std::filesystem;

// Buttons of the sample forms where they stand at rest.
constexpr int kNameOk[] = {-116, -76};
constexpr int kListCreate[] = {-116, -124};
constexpr int kListDelete[] = {124, -124};
constexpr int kListOk[] = {-116, -186};
constexpr int kNoticeOk[] = {4, -72};
constexpr int kDeleteYes[] = {-116, -76};
constexpr int kPauseContinue[] = {4, 54};
constexpr int kExitYes[] = {-106, -72};
constexpr int kExitNo[] = {114, -72};

class SampleMenusTest : public ::testing::Test
{
protected:
    SampleMenusTest()
    {
        fs::copy(fs::path(MERROW_SOURCE_DIR) / "data" / "sample", mDir / "game", fs::copy_options::recursive);
        fs::create_directories(mDir / "user");
        merrow::test::StartShellOn(mCore, mDir / "game", mDir / "user");
        mCore.GetInput()->Init(nullptr);
        mInputSys = mCore.GetInput();
        mCursor = std::make_unique<qelgame::CMouseCursor>(&mCore);
        mMouseCursor = mCursor.get();
    }
    ~SampleMenusTest() override
    {
        if (mGame)
        {
            mGame->Release();
            mGame.reset();
        }
        mMouseCursor = nullptr;
        mInputSys = nullptr;
        merrow::test::EndShellStartUp();
    }
    void Frame()
    {
        mCore.GetInput()->Update();
        ASSERT_NE(mGame->Update(0.05f), 0);
        mGame->Render();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Event(SDL_Event e) { mCore.GetInput()->HandleEvent(e); }
    void Click(const int at[2])
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 512 + at[0];
        e.motion.y = 384 - at[1];
        Event(e);
        for (bool down : {true, false})
        {
            SDL_Event b{};
            b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            b.button.x = 512 + at[0];
            b.button.y = 384 - at[1];
            Event(b);
        }
        Frame();
    }
    void Type(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
        Event(e);
        Frame();
    }
    // Enough frames of 0.05 s for a closing (9), the state it hands over and the next window's
    // opening (13).
    void Settle() { Frames(25); }
    std::vector<std::wstring> Players() const { return mUserProfiles->GetNames(); }

    merrow::test::TempDir mDir;
    qelgame::CGameCore mCore{merrow::test::HeadlessCoreOptions()};
    std::unique_ptr<qelgame::CMouseCursor> mCursor;
    std::unique_ptr<CGame> mGame;
};

TEST_F(SampleMenusTest, ANewPlayerIsCreatedAnotherAddedOneDeletedPlayPausedAndQuittingConfirmed)
{
    mGame = std::make_unique<CGame>();
    ASSERT_TRUE(mGame->Init(&mCore));
    ASSERT_EQ(mGame->Start(), 1);
    merrow::test::FramesToMainMenu([&] { Frame(); });
    ASSERT_EQ(mGameState, GS_MAIN_MENU);
    ASSERT_TRUE(mCurrentProfile.Name.empty()) << "an empty user folder";

    // No player yet: the name entry, which cannot be left without a name.
    mNewGameState = GS_USER_NAME_NEW;
    Settle();
    ASSERT_EQ(mGameState, GS_USER_NAME_NEW);
    Click(kNameOk);
    EXPECT_EQ(mUserNameMenu->GetTransitionState(), 0) << "OK is disabled without a name";
    Type("Tess");
    Click(kNameOk);
    Settle();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_EQ(mCurrentProfile.Name, L"Tess");
    EXPECT_EQ(CIniFile().GetString(L"Game", L"PlayerName", L""), L"Tess");
    EXPECT_EQ(Players(), std::vector<std::wstring>{L"Tess"});

    // From the list: a taken name is refused, another one is added.
    mNewGameState = GS_USER_MENU;
    Settle();
    Click(kListCreate);
    Settle();
    ASSERT_EQ(mGameState, GS_USER_NAME);
    Type(" tess ");
    Click(kNameOk);
    Settle();
    ASSERT_EQ(mGameState, GS_USER_EXIST);
    Click(kNoticeOk);
    Settle();
    ASSERT_EQ(mGameState, GS_USER_MENU);
    Click(kListCreate);
    Settle();
    Type("Ann");
    Click(kNameOk);
    Settle();
    ASSERT_EQ(mGameState, GS_USER_MENU);
    EXPECT_EQ(Players().size(), 2u);

    // Delete the current player (selected in the list): the other one takes over.
    ASSERT_EQ(mUserMenu->GetList()->GetItemText(mUserMenu->GetList()->GetSelected()), L"Ann");
    Click(kListDelete);
    Settle();
    ASSERT_EQ(mGameState, GS_USER_DELETE);
    EXPECT_EQ(mUserDeleteMenu->GetPlayerName(), L"Ann");
    Click(kDeleteYes);
    Settle();
    ASSERT_EQ(mGameState, GS_USER_MENU);
    Click(kListOk);
    Settle();
    EXPECT_EQ(mGameState, GS_MAIN_MENU);
    EXPECT_EQ(mCurrentProfile.Name, L"Tess");
    EXPECT_EQ(Players(), std::vector<std::wstring>{L"Tess"});

    // The pause menu continues the game.
    mNewGameState = GS_PAUSE;
    Settle();
    ASSERT_EQ(mGameState, GS_PAUSE);
    Click(kPauseContinue);
    Settle();
    EXPECT_EQ(mGameState, GS_IN_GAME);

    // Quit: no goes back, yes quits.
    mExitRequest = 2;
    Settle();
    ASSERT_TRUE(mExitMenuShown);
    Click(kExitNo);
    Settle();
    EXPECT_FALSE(mExitMenuShown);
    EXPECT_EQ(mGameState, GS_IN_GAME);
    mExitRequest = 2;
    Settle();
    Click(kExitYes);
    Frames(9);
    EXPECT_EQ(mGameState, GS_QUIT);
}
} // namespace
