#include "src/shell/GameApp.h"

#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/Game.h"
#include "src/shell/GameState.h"
#include "src/shell/LoadProgress.h"
#include "src/shell/ShellGlobals.h"
#include "tests/support/LogFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
TEST(GameAppTest, CloseRequestsCancelTheLoadOrQuitThroughTheGame)
{
    merrow::test::TempDir dir;
    qelcore::InitDebugSystem(dir.Path().wstring().c_str(), L"log.html");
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
    qelcore::ShutdownDebugSystem();
    // The log tells the activity that was applied: minimised is inactive, whatever the active flag.
    const std::string log = merrow::test::ReadAll(dir / "log.html");
    std::vector<std::string> activity;
    for (std::size_t at = log.find("Activate. Active = "); at != std::string::npos;
         at = log.find("Activate. Active = ", at + 1))
        activity.push_back(log.substr(at + 19, 1));
    EXPECT_EQ(activity, (std::vector<std::string>{"0", "1", "0"})) << log;
}

TEST(GameAppTest, AQuitEndsTheLoopAsInformationAFailedUpdateAsAnError)
{
    merrow::test::TempDir dir;
    qelcore::InitDebugSystem(dir.Path().wstring().c_str(), L"log.html");
    qelcore::CRenderSystem render(qelcore::ERenderDevice::Null);
    mRenderSys = &render;
    mGameApp = new CGameApp();

    mGameState = GS_QUIT;
    EXPECT_EQ(mGameApp->UpdateFrame(0.016f), 0);
    const std::string quit = merrow::test::ReadAll(dir / "log.html");
    EXPECT_NE(quit.find("<td>Info</td><td>Update game.</td>"), std::string::npos) << quit;
    EXPECT_TRUE(merrow::test::Complaints(quit).empty()) << quit;

    // Without a game to update the loop ends on an error.
    mGameState = 0;
    CGame* game = mGame;
    mGame = nullptr;
    EXPECT_EQ(mGameApp->UpdateFrame(0.016f), 0);
    mGame = game;
    EXPECT_EQ(merrow::test::Complaints(merrow::test::ReadAll(dir / "log.html")).size(), 1u);

    delete mGameApp;
    mGameApp = nullptr;
    mRenderSys = nullptr;
    qelcore::ShutdownDebugSystem();
}
} // namespace
