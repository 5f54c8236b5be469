#include "src/shell/GameApp.h"

#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "src/shell/LoadProgress.h"
#include "src/shell/ShellGlobals.h"

#include <gtest/gtest.h>

namespace
{
TEST(GameAppTest, CloseRequestsCancelTheLoadOrQuitThroughTheGame)
{
    mGameApp = new CGameApp();
    mLoadProgress = new CLoadProgress();

    // While starting, a close only cancels the load.
    mStarting = 1;
    EXPECT_EQ(CGameApp::WndProc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(mLoadProgress->IsCancelled());
    EXPECT_EQ(mLoadProgress->Step(0), 0);
    EXPECT_EQ(mExitRequest, 0);

    // Alt+Enter is ignored while loading.
    mDevInitParams.fullScreen = 1;
    CGameApp::WndProc(nullptr, WM_SYSCOMMAND, SC_KEYMENU, 13);
    EXPECT_EQ(mDevInitParams.fullScreen, 1);

    // Running: the game swallows the close and quits through its own states.
    mStarting = 0;
    EXPECT_EQ(CGameApp::WndProc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(mExitRequest, 1);
    mExitRequest = 0;

    // Activity follows activation and minimising.
    CGameApp::WndProc(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(mGameApp->IsActive());
    CGameApp::WndProc(nullptr, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(mGameApp->IsActive());
    CGameApp::WndProc(nullptr, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_FALSE(mGameApp->IsActive());

    delete mGameApp;
    mGameApp = nullptr;
}
} // namespace
