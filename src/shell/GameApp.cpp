/*
 * Carries the program from start to exit. GameMain chooses the folders, takes the instance lock,
 * opens the logs, creates the engine objects and then drives one CGameApp through Init, InitGame,
 * Run and ReleaseGame. Run repeats messages, update, drawing and display changes, while WndProc
 * turns window messages into calls of the same activation, close and display methods, so those can
 * also run in the middle of another step. All of them share global state: mDevInitParams holds the
 * display settings in force, mNewDevInitParams the requested ones, and mDisplayRequest says what
 * Run has to do with them. Set-up order matters, because the window needs the texts and the
 * settings, and rendering and input need the window handle.
 */
#include "src/shell/GameApp.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/GameRand.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/file/UserFolders.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/Camera.h"
#include "engine/objects/GameLight.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/platform/DesktopMetrics.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/SystemCursor.h"
#include "engine/platform/Threads.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoPlayer.h"
#include "src/interface/BadWindowModeMenu.h"
#include "src/interface/DesktopWallpaper.h"
#include "src/interface/MainMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/FramePacer.h"
#include "src/shell/Game.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"
#include "src/shell/LoadProgress.h"
#include "src/shell/MenuBench.h"
#include "src/shell/ShellGlobals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Null until the constructor has returned. WndProc tests it and sends messages that arrive before
// then to the default window procedure.
CGameApp* mGameApp = nullptr;

namespace
{
// The parameters are an argument because a display change must lay out the 2D area from
// mNewDevInitParams while mDevInitParams still holds the old settings.
void Apply2DArea(const qelcore::SDevInitParams& params)
{
    Compute2DSize(mWidth2D, mHeight2D, params);
    if (mRenderSys)
    {
        mRenderSys->Set2DSizeInfo(mWidth2D, mHeight2D);
        mRenderSys->Set2DOrthoInfo(mWidth2D, mHeight2D);
    }
}

// The Windows cursor counter back to exactly visible.
void ShowWindowsCursor()
{
    // Each call raises the counter by one and returns the new value: from -3 the calls give -2, -1
    // and 0, and the loop ends.
    while (qelcore::platform::ShowCursor(true) < 0)
    {
    }
}

// The wallpaper the extras chose, once the game leaves full screen, loses activation or ends; once.
void ApplyPendingWallpaper()
{
    if (mPendingWallpaper.empty())
        return;
    SetDesktopWallpaper(mPendingWallpaper, 0, 1);
    mPendingWallpaper.clear();
}

// An overlay model placed in front of the scene; null (and nothing drawn) when it does not load.
qelgame::CStaticObject3D* LoadOverlayModel(const wchar_t* file, const wchar_t* model, int flags)
{
    auto* overlay = new qelgame::CStaticObject3D(mGameCore);
    if (!overlay->LoadModel(file, model, flags, nullptr))
    {
        // InitRender stores the result without testing it, so a model that does not load costs
        // only its overlay and never stops the start.
        delete overlay;
        return nullptr;
    }
    overlay->SetPosition3D({0.0f, 490.0f, 0.0f});
    return overlay;
}

// The pointers are nulled so that this may run repeatedly: InitRender calls it before loading, and
// both release paths call it again.
void DeleteOverlays()
{
    delete mWideBack;
    mWideBack = nullptr;
    delete mPauseBack;
    mPauseBack = nullptr;
}

// True only when one size is portrait and the other landscape. 1920x1080 against 1080x1920
// differs; 1920x1080 against 1280x720 does not. The comparisons are strict, so a square size never
// differs from anything.
bool OrientationDiffers(int w1, int h1, int w2, int h2)
{
    return (w1 < h1 && w2 > h2) || (w1 > h1 && w2 < h2);
}

// A test hook: the environment may name a PNG file that receives the first drawn frame of the title
// screen that takes the player's click (the start screen once it does, or the main menu itself).
// Called between the frame's drawing and its End.
void CaptureMainMenuFrame()
{
    static bool done = false;
    const bool startScreen = mGameState == GS_INTRO && mMainMenu && mMainMenu->GetStartPhase() == 1 &&
                             mMainMenu->GetClickTime() > 0.5f;
    const char* path = std::getenv("MERROW_FRAME_CAPTURE");
    if (done || !path || !*path || (mGameState != GS_MAIN_MENU && !startScreen) || !mRenderSys)
        return;
    // Set before the capture is tried, so a capture that fails is logged once and not repeated on
    // every following frame.
    done = true;
    if (mRenderSys->SaveFrameCapture(path))
        GAME_LOG_INFO(L"Main menu frame captured to %S", path);
    else
        GAME_LOG_WARNING(L"Main menu frame capture to %S failed", path);
}
} // namespace

// The desktop is measured here, before Init opens the window. The pacer's rate of 60 takes effect
// only in frames where Run finds mFrameLimiter set.
CGameApp::CGameApp()
{
    GAME_LOG_INFO(L"GameApp Constructor");
    mGame = new CGame();
    GAME_LOG_INFO(L"New Game Ok.");
    mFramePacer.SetRate(60);
    UpdateDesktopMetrics(0);
    SaveDesktopSize();
}

// This runs after a failed Init as well, so whatever the finished steps created is released from
// here.
CGameApp::~CGameApp()
{
    Release();
    mFramePacer.Stop();
}

// Returns 0 at the first step that fails and undoes nothing itself; GameMain then skips the game
// and deletes the application, whose destructor cleans up. The ini settings are read before a
// display mode is looked for, and the windowed size and render parameters are settled before the
// window is made from them. A null file name is stored as an empty one.
int CGameApp::Init(const wchar_t* iniFileName)
{
    GAME_LOG_INFO(L"Init. Beg");
    if (!mAppConfig.InitFileSystem(mFileSystem, nullptr))
    {
        GAME_LOG_ERROR(L"Init FileSystem from ConfigApp.");
        return 0;
    }
    mAppConfig.IniFileName = iniFileName ? iniFileName : L"";
    GAME_LOG_INFO(L"Read info for ini. Beg");
    ReadVideoSettings();
    GAME_LOG_INFO(L"Read info for ini. OK.");
    if (!FindGlobalMode())
    {
        GAME_LOG_ERROR(L"Find global mode.");
        return 0;
    }
    ComputeWindowedSize();
    FindDesktopMode();
    if (!InitRenderParams(mDevInitParams))
    {
        GAME_LOG_ERROR(L"No init render params.");
        return 0;
    }
    GAME_LOG_INFO(L"FindMode. OK.");
    WriteVideoSettings();
    // The order is needed and the first failure stops the chain: the window title comes from the
    // text manager, rendering and input take the window's handle, and video uses the sound system
    // for its clips.
    if (!InitTextManager() || !InitWindow() || !InitRender() || !InitInput() || !InitSound() || !InitVideo())
        return 0;
    GAME_LOG_INFO(L"Init. OK.");
    if (!mLoadProgress || !mLoadProgress->Init())
    {
        GAME_LOG_ERROR(L"Init load progress");
        return 0;
    }
    GAME_LOG_INFO(L"Init Load Progress. OK.");
    return 1;
}

// A missing text manager counts as success; InitWindow then takes mDefaultName as the title.
int CGameApp::InitTextManager()
{
    if (!mTextManager)
        return 1;
    mTextManager->Release();
    if (!mAppConfig.InitTextManager(mTextManager, nullptr))
    {
        GAME_LOG_ERROR(L"Init TextManager from ConfigApp");
        return 0;
    }
    return 1;
}

int CGameApp::InitWindow()
{
    // The single-instance check already ran before anything was written, so only one copy gets here.
    std::wstring title;
    // The title is window_app_name_KV when that text exists, otherwise window_app_name, and
    // mDefaultName when neither gives any text.
    if (mTextManager)
    {
        title = mTextManager->GetText(L"", L"window_app_name");
        if (std::wstring kv = mTextManager->GetText(L"", L"window_app_name_KV"); !kv.empty())
            title = kv;
    }
    if (title.empty())
        title = mDefaultName;
    if (!mWindowSys)
    {
        GAME_LOG_ERROR(L"Init window.");
        return 0;
    }
    mWindowSys->UpdateSizeDesktop(0);
    if (mWindowSys->Init(title.c_str(), title.c_str(), 104, mDevInitParams.width, mDevInitParams.height,
                         mDevInitParams.fullScreen, &CGameApp::WndProc, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"Init window.");
        return 0;
    }
    // Lowers the Windows cursor counter by one; ShowWindowsCursor raises it again when the game
    // loses activation or ends.
    qelcore::platform::ShowCursor(false);
    GAME_LOG_INFO(L"Init window [OK].");
    return 1;
}

int CGameApp::InitRender()
{
    if (!mRenderSys || !mWindowSys)
    {
        GAME_LOG_ERROR(L"Init render.");
        return 0;
    }
    mRenderSys->SetSizeGraphicsInfo(mGraphicsWidth, mGraphicsHeight);
    // The 2D area is handed over before the device is created, so it is already known when Init
    // runs.
    Apply2DArea(mDevInitParams);
    if (mRenderSys->Init(mWindowSys->GetHandle(), mDevInitParams) < 0)
    {
        GAME_LOG_ERROR(L"Init render.");
        return 0;
    }
    WriteVideoSettings();
    mRenderSys->GetVertexBufferManager()->SetSaveFolder(mUserDataFolder.c_str());
    mRenderSys->GetTextureManager()->SetSaveFolder(mUserDataFolder.c_str());
    mRenderSys->SetZEnable(0);
    if (mRenderSys->GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1) < 0)
    {
        GAME_LOG_ERROR(L"Init render setings.");
        return 0;
    }
    qelgame::CalculateInterfaceKoef(mGameCore);
    // Fonts are made for the configured language; the interface factors already reached the registry.
    const std::wstring language = mAppConfig.SelectLanguageName(nullptr);
    mRenderSys->GetFontManager()->SetLanguage(language.empty() ? L"en" : language.c_str());
    if (!mAppConfig.InitRenderSystem(mRenderSys, nullptr))
    {
        GAME_LOG_ERROR(L"Init RenderSystem from ConfigApp");
        return 0;
    }
    mRenderSys->AddInfoBuffer(0, 322, 1, 1048576);
    mRenderSys->AddInfoBuffer(0, 258, 1, 262160);
    mRenderSys->AddInfoBuffer(0, 18, 1, 1048576);
    mRenderSys->AddInfoBuffer(0, 256, 1, 640000);
    // Frees overlays from an earlier call before their pointers are overwritten, otherwise a
    // second InitRender would leak them.
    DeleteOverlays();
    mWideBack = LoadOverlayModel(L"obrezka_screen.qelm", nullptr, 15);
    mPauseBack = LoadOverlayModel(L"V_Pause.qelm", L"V_Pause", 8);
    if (!SetupLight())
    {
        GAME_LOG_ERROR(L"Init light.");
        return 0;
    }
    if (!InitMouseCursor())
    {
        GAME_LOG_ERROR(L"init mouse cursor.");
        return 0;
    }
    SetupCamera();
    GAME_LOG_INFO(L"Init render [OK].");
    return 1;
}

int CGameApp::InitInput()
{
    if (!mInputSys || !mWindowSys || mInputSys->Init(mWindowSys->GetHandle()) < 0)
    {
        GAME_LOG_ERROR(L"Init input.");
        return 0;
    }
    mInputSys->Update();
    mInputSys->SetVisibleSystemCursor(1);
    mInputSys->UpdateVisibleSysCursor(1);
    GAME_LOG_INFO(L"Init input [OK].");
    return 1;
}

// Returns 1 even when the sound system fails, so a computer without a sound device still starts
// the game. The failure is only logged, and the four channel volumes are set whenever the object
// exists.
int CGameApp::InitSound()
{
    if (!mSoundSys || mSoundSys->Init(4) < 0)
        GAME_LOG_ERROR(L"Init sound.");
    if (mSoundSys)
    {
        for (int channel = 0; channel < 4; ++channel)
            mSoundSys->SetVolume(channel, 1.0f);
    }
    GAME_LOG_INFO(L"Init sound [OK].");
    return 1;
}

int CGameApp::InitVideo()
{
    if (mVideoPlayer)
    {
        // Clip audio shares the sound system's device; without one the clips play silent.
        mVideoPlayer->Init(mGameCore ? mGameCore->GetSound() : mSoundSys);
        mVideoPlayer->SetDefaultVolumeIndex(0);
        for (int channel : {0, 2, 1, 3})
            mVideoPlayer->SetVolume(channel, 1.0f);
    }
    GAME_LOG_INFO(L"Init video [OK].");
    return 1;
}

int CGameApp::InitGame()
{
    if (mInputSys)
    {
        mInputSys->Update();
        mInputSys->UpdateVisibleSysCursor(0);
    }
    // The constructor already made a game; a new one is needed only when a release has deleted it
    // since.
    if (!mGame)
        mGame = new CGame();
    if (!mGame->Init(mGameCore))
    {
        GAME_LOG_ERROR(L"Init game.");
        return 0;
    }
    GAME_LOG_INFO(L"Game init [OK].");
    mTimer.Zero();
    return 1;
}

// Returns without the closing steps at the end when Start fails or the message pump reports 3.
// Every break goes through those steps, which send the window its close message. GameMain calls
// ReleaseGame after either way out.
void CGameApp::Run()
{
    if (!mGame || !mGame->Start())
    {
        GAME_LOG_ERROR(L"Start game.");
        return;
    }
    GAME_LOG_INFO(L"Start game [OK].");
    // From here on WndProc treats a close as a request to the game instead of a cancelled load,
    // and lets Alt+Enter change the display mode.
    mStarting = 0;
    CMenuBench bench;

    for (;;)
    {
        if (mWindowSys && mWindowSys->PeekMessageWindow() == 3)
        {
            mTimer.Zero();
            return;
        }
        // While inactive the game is neither updated nor drawn. Sleeping 10 ms per pass keeps the
        // loop from using a whole processor, and zeroing the timer keeps the time spent away out
        // of the first frame after the return.
        if (!IsActive())
        {
            mTimer.Zero();
            qelcore::platform::SleepMs(10);
            if (!qelcore::platform::IsCursorShowing())
                ShowWindowsCursor();
            continue;
        }
        if (mFrameLimiter)
            mFramePacer.Wait();
        // The cap limits how far one frame can advance the game: a 16 ms frame passes as 0.016,
        // while a stall of two seconds counts as 0.05. It also covers the loading done by Start,
        // which happens after InitGame zeroed the timer.
        const float dt = std::min(mTimer.GetElapsedTime(), 0.05f);
        // Offscreen nobody clicks the start screen: the bench passes it as the player's click does.
        if (bench.IsOn() && mGameState == GS_INTRO)
            mNewGameState = GS_AFTER_INTRO;
        if (mInputSys)
            mInputSys->Update();
        if (mVideoPlayer)
            mVideoPlayer->Update(dt);
        if (mWindowSys)
            mWindowSys->CorrectSizeWindow(mDevInitParams.width, mDevInitParams.height,
                                          mDevInitParams.fullScreen);
        if (!UpdateFrame(dt))
            break;
        // The update may just have asked for a display change. The frame is then not drawn, and
        // the change is carried out below before the next one.
        if (mDisplayRequest == 0)
        {
            if (!RenderFrame(dt))
                break;
            // The bench's measurement is over: the game closes as a window close would close it.
            if (bench.Frame(mGameState == GS_MAIN_MENU) && mWindowSys)
                mWindowSys->SendMessageWindow(WM_CLOSE, 0, 0);
        }
        if (mInputSys)
            mInputSys->UpdateVisibleSysCursor(0);
        // Request 2 only lays out the 2D area and the interface factors for the new parameters and
        // touches neither window nor device. Requests 1 and 3 go through RunDisplayRequest, which
        // leaves 0 to go on or -1 to end the loop.
        if (mDisplayRequest == 2)
        {
            mDisplayRequest = 0;
            Apply2DArea(mNewDevInitParams);
            qelgame::CalculateInterfaceKoef(mGameCore);
        }
        if (mDisplayRequest == 1 || mDisplayRequest == 3)
        {
            RunDisplayRequest();
            // A failed revert or window change leaves no usable display: the program ends.
            if (mDisplayRequest == -1)
            {
                mDisplayRequest = 0;
                break;
            }
        }
    }

    ApplyPendingWallpaper();
    if (!mClosing)
    {
        // Set before the message is sent, because WndProc asks the game's CloseRequest only while
        // this is 0; otherwise the game could swallow the close.
        mClosing = 1;
        // The close destroys the window, and its release clears the system pointers.
        if (mWindowSys)
            mWindowSys->SendMessageWindow(WM_CLOSE, 0, 0);
        // Tested again because the message above is handled before it returns, and ReleaseNoWindow
        // may have set the pointer to null meanwhile.
        if (mWindowSys)
            mWindowSys->PeekMessageWindow();
        ShowWindowsCursor();
    }
}

// Applies mNewDevInitParams in a fixed order: render parameters, 2D area, window, device,
// interface factors. The device comes after the window because it is given the window's handle and
// size. The outcome is left in mDisplayRequest and mDisplayResult for Run and the screens to read.
void CGameApp::RunDisplayRequest()
{
    const int request = mDisplayRequest;
    // The end of every change that does not stop the loop, failed or not: a wallpaper kept back while
    // full screen is applied once the game leaves full screen.
    auto finish = [this, request]()
    {
        // Compares the new settings with the old ones, which works because this method never
        // copies the new ones into mDevInitParams.
        if (!mNewDevInitParams.fullScreen && mDevInitParams.fullScreen)
            ApplyPendingWallpaper();
        if (request == 3)
            mDisplayResult = 2;
        mDisplayRequest = 0;
    };
    // The same failure ends differently by request. For request 1 the result becomes 1, the
    // request is cleared and the game goes on, so that it can still ask for a revert. For request
    // 3, the revert itself, the request becomes -1 and Run stops.
    auto fail = [request, &finish](const wchar_t* text)
    {
        GAME_LOG_ERROR(L"%s", text);
        if (request == 3)
        {
            mDisplayRequest = -1;
            return;
        }
        mDisplayResult = 1;
        finish();
    };
    // These three fields are not part of the request. They are taken from the running settings
    // before InitRenderParams sees the structure, so a stale value cannot slip in.
    mNewDevInitParams.first = mDevInitParams.first;
    mNewDevInitParams.antialiasing = mDevInitParams.antialiasing;
    mNewDevInitParams.last = mDevInitParams.last;
    const wchar_t* renderFailure = request == 3 ? L"mRenderSys re ReInit." : L"mRenderSys ReInit.";
    if (!InitRenderParams(mNewDevInitParams))
        return fail(renderFailure);
    Apply2DArea(mNewDevInitParams);
    // Must be read before the device is re-initialised, since afterwards IsFullScreen answers for
    // the new mode.
    const bool wasFullScreen = mRenderSys && mRenderSys->IsFullScreen();
    if (!mWindowSys || mWindowSys->ReInit(mNewDevInitParams.width, mNewDevInitParams.height,
                                          mNewDevInitParams.fullScreen, 1, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"mWindowSys ReInit.");
        // A window failure is fatal for both requests, so it sets -1 directly and does not go
        // through fail, which would let request 1 carry on.
        mDisplayRequest = -1;
        return;
    }
    if (!mRenderSys || mRenderSys->ReInit(mWindowSys->GetHandle(), mNewDevInitParams, 1) < 0)
        return fail(renderFailure);
    qelgame::CalculateInterfaceKoef(mGameCore);
    // Only on the way from full screen to a window are the desktop sizes read again and the
    // desktop mode restored; a change within the same mode skips this.
    if (wasFullScreen && !mRenderSys->IsFullScreen())
    {
        mWindowSys->UpdateSizeDesktop(0);
        mRenderSys->UpdateSizeDesktop();
        UpdateDesktopMetrics(0);
        RestoreDesktopMode();
    }
    finish();
}

// Returns 0 to end the loop, both for a normal quit and for a failure. While the device is lost
// the game stands still and 1 is returned, so the loop keeps running until RenderFrame can draw
// again.
int CGameApp::UpdateFrame(float dt)
{
    if (!mRenderSys || mRenderSys->IsDeviceLost())
        return 1;
    if (mGame && mGame->Update(dt))
        return 1;
    // Quitting ends the loop through here too; only an update that failed is an error.
    if (mGame && mGameState == GS_QUIT)
        GAME_LOG_INFO(L"Update game.");
    else
        GAME_LOG_ERROR(L"Update game.");
    return 0;
}

// Returns 0 only when the loop should end; Pause and WndProc ignore the result. A device that
// cannot draw yet, or a failing Clear or Begin, merely skips the frame with 1.
int CGameApp::RenderFrame(float)
{
    if (!mRenderSys)
        return 1;
    const HRESULT level = mRenderSys->TestCooperativeLevel();
    if (level >= 0)
    {
        if (mRenderSys->Clear() < 0 || mRenderSys->Begin() < 0)
            return 1;
        if (mGame && !mGame->Render())
        {
            GAME_LOG_ERROR(L"Render game.");
            return 0;
        }
        mRenderSys->SetZEnable(0);
        // Before End: a frame drawn straight into the window is read before it is shown.
        CaptureMainMenuFrame();
        mRenderSys->End();
        return 1;
    }
    // Other failure codes, such as a lost device, are waited out by trying again next frame. Only
    // an invalid call goes on to the check for a turned desktop.
    if (level != D3DERR_INVALIDCALL)
        return 1;
    const qelcore::platform::SDesktopMetrics desktop = qelcore::platform::GetDesktopMetrics();
    GAME_LOG_INFO(L"RenderFrame. w = %i h = %i wb = %i hb = %i", desktop.width, desktop.height, mDesktopWidth,
                  mDesktopHeight);
    const bool fullScreen = mDevInitParams.fullScreen != 0;
    // Example: a full-screen game that knew a 1920x1080 desktop now finds 1080x1920. The stored
    // sizes are refreshed first, because CorrectDisplaySettings compares the back buffer with
    // them. In a window the frame is just skipped, and full screen with an unchanged orientation
    // ends the loop.
    if (OrientationDiffers(desktop.width, desktop.height, mDesktopWidth, mDesktopHeight))
    {
        if (!fullScreen)
            return 1;
        UpdateDesktopMetrics(1);
        if (mWindowSys)
            mWindowSys->UpdateSizeDesktop(1);
        mRenderSys->UpdateSizeDesktop();
        return CorrectDisplaySettings();
    }
    return fullScreen ? 0 : 1;
}

// Called for every size and activation message. Input state is cleared each time once loading is
// over, but pausing and resuming happen only when the activity really changed, so two messages
// reporting the same state pause the game once.
void CGameApp::Activate()
{
    const int activity = IsActive() ? 1 : 0;
    if (!mStarting && mInputSys)
        mInputSys->ClearAllState();
    if (activity == mLastActivity)
        return;
    mLastActivity = activity;
    GAME_LOG_INFO(L"Activate. Active = %i", activity);
    if (activity)
        UnPause();
    else
    {
        ApplyPendingWallpaper();
        Pause();
        // The counter is first driven below zero and then raised, so it ends at exactly 0 whatever
        // it was. From 2 the calls give 1, 0 and -1, and ShowWindowsCursor brings it to 0; raising
        // alone would have left 3.
        while (qelcore::platform::ShowCursor(false) >= 0)
        {
        }
        ShowWindowsCursor();
    }
}

void CGameApp::Pause()
{
    if (mInputSys)
        mInputSys->ClearAllState();
    if (mSoundSys)
        mSoundSys->PauseAll();
    if (mVideoPlayer)
        mVideoPlayer->Frozen();
    if (mGame)
        mGame->Pause();
    if (mRenderSys && mDevInitParams.fullScreen)
        mRenderSys->SetPause(1);
    // Run draws nothing while the game is inactive, so one last frame is drawn here, after the
    // game was told to pause and therefore in its paused state.
    RenderFrame(0.0f);
}

void CGameApp::UnPause()
{
    GAME_LOG_INFO(L"Beg UnPause");
    if (mSoundSys)
        mSoundSys->ResumeAll();
    if (mVideoPlayer)
        mVideoPlayer->UnFrozen();
    GAME_LOG_INFO(L"UnPause. Frozen");
    // The desktop may have changed while the game was inactive, when WndProc only records the new
    // sizes. The display is corrected before the game resumes, so its menus are laid out again
    // first.
    CorrectDisplaySettings();
    if (mInputSys)
    {
        mInputSys->ClearAllState();
        mInputSys->Update();
        mInputSys->UpdateVisibleSysCursor(0);
    }
    if (mGame)
        mGame->UnPause();
}

// Applies mDevInitParams to window and device. It stops at the first failure and leaves the
// earlier steps applied, so a caller that wants the old state back must restore the parameters and
// call it again. The context only starts the log lines.
bool CGameApp::ApplyDisplayParams(const wchar_t* context)
{
    if (!InitRenderParams(mDevInitParams))
    {
        GAME_LOG_ERROR(L"%s InitRenderParams.", context);
        return false;
    }
    Apply2DArea(mDevInitParams);
    if (!mWindowSys || mWindowSys->ReInit(mDevInitParams.width, mDevInitParams.height,
                                          mDevInitParams.fullScreen, 0, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"%s mWindowSys ReInit.", context);
        return false;
    }
    if (!mRenderSys || mRenderSys->ReInit(mWindowSys->GetHandle(), mDevInitParams, 1) < 0)
    {
        GAME_LOG_ERROR(L"%s mRenderSys ReInit.", context);
        return false;
    }
    qelgame::CalculateInterfaceKoef(mGameCore);
    return true;
}

// The second half of a display change, after ApplyDisplayParams. The menus are laid out first and
// a failure there returns early, so the profile and game.ini are written only after it succeeded.
// Without a game only the video settings are written.
bool CGameApp::SettleDisplayChange(const wchar_t* failure)
{
    if (mGame)
    {
        if (!mGame->ReInitAll())
        {
            GAME_LOG_ERROR(L"%s", failure);
            return false;
        }
        SetupCamera();
        StoreDisplaySettingsInProfile();
        SaveCurrentProfile();
    }
    WriteVideoSettings();
    return true;
}

int CGameApp::CorrectDisplaySettings()
{
    GAME_LOG_INFO(L"Begin Correct Display setings");
    // Changing the window can send messages that come back here through Activate and UnPause. A
    // change already in progress must not be started again from inside, so this reports success
    // and does nothing.
    if (mDisplayRequest != 0 || mAltEnterDepth > 0)
        return 1;
    GAME_LOG_INFO(L"Begin correct. w = %i h = %i", mDesktopWidth, mDesktopHeight);
    bool reinit = false;
    if (mRenderSys)
    {
        ComputeWindowedSize();
        // Full screen is rebuilt only when back buffer and desktop are turned differently:
        // 1280x720 on a 1920x1080 desktop stays. A window is rebuilt when its computed size is 0
        // or no longer matches, for example 1024x768 computed against 1280x720 in use.
        if (mDevInitParams.fullScreen)
        {
            const int bw = mRenderSys->GetBackBufferWidth();
            const int bh = mRenderSys->GetBackBufferHeight();
            reinit = OrientationDiffers(bw, bh, mDesktopWidth, mDesktopHeight);
        }
        else
            reinit = mWindowedWidth == 0 || mWindowedWidth != mDevInitParams.width ||
                     mWindowedHeight != mDevInitParams.height;
    }
    if (reinit)
    {
        GAME_LOG_INFO(L"Correct Display setings all");
        if (!ApplyDisplayParams(L"Correct Display"))
            return 0;
        if (!SettleDisplayChange(L"Correct Display ReInit Game!!!"))
            return 0;
    }
    else
    {
        // Window and device stay as they are, but the 2D area, camera and menus are still
        // refreshed. Unlike the branch above, this does not store anything in the player's
        // profile.
        Apply2DArea(mDevInitParams);
        qelgame::CalculateInterfaceKoef(mGameCore);
        WriteVideoSettings();
        SetupCamera();
        if (mGame && !mGame->ReInitAll())
        {
            GAME_LOG_ERROR(L"Correct Display ReInit Game!!!");
            return 0;
        }
    }
    GAME_LOG_INFO(L"End Correct Display setings");
    return 1;
}

void CGameApp::ChangeScreenModeForAltEnter()
{
    GAME_LOG_INFO(L"Begin ChangeScreenModeForAltEnter");
    if (!mRenderSys)
    {
        GAME_LOG_INFO(L"End ChangeScreenModeForAltEnter");
        return;
    }
    // Kept for the way back, because the fields are changed in place before it is known whether
    // window and device accept them.
    const qelcore::SDevInitParams previous = mDevInitParams;
    if (mDevInitParams.fullScreen)
    {
        ComputeWindowedSize();
        // A computed width of 0 means no usable window size. The player gets a message and full
        // screen continues, with mDevInitParams still unchanged.
        if (mWindowedWidth == 0)
        {
            if (mBadWindowModeMenu)
                mBadWindowModeMenu->Show();
            GAME_LOG_ERROR(L"ChangeScreenModeForAltEnter: Can not run in window mode");
            return;
        }
        mDevInitParams.fullScreen = 0;
    }
    else
    {
        mDevInitParams.fullScreen = 1;
        // In a window mDevInitParams holds the window's size, so the full-screen size has to come
        // from the profile.
        mDevInitParams.width = mCurrentProfile.Width;
        mDevInitParams.height = mCurrentProfile.Height;
    }
    if (!ApplyDisplayParams(L"ChangeScreenModeForAltEnter"))
    {
        // Half-applied parameters would leave window, device and game.ini disagreeing: go back to the
        // ones that worked.
        mDevInitParams = previous;
        if (!ApplyDisplayParams(L"ChangeScreenModeForAltEnter"))
            GAME_LOG_ERROR(L"ChangeScreenModeForAltEnter: previous display settings failed too");
    }
    // Runs after a rollback too, since window and device were re-initialised again and the menus
    // must fit the settings that ended up in force.
    SettleDisplayChange(L"ChangeScreenModeForAltEnter ReInit Game!!!");
    GAME_LOG_INFO(L"End ChangeScreenModeForAltEnter");
}

// Does nothing when the window's destruction already released the game through ReleaseNoWindow. A
// failing Release is logged and the object is deleted all the same.
void CGameApp::ReleaseGame()
{
    if (!mGame)
        return;
    GAME_LOG_INFO(L"Game Release Beg.");
    if (!mGame->Release())
        GAME_LOG_ERROR(L"Delete game.");
    delete mGame;
    mGame = nullptr;
    GAME_LOG_INFO(L"Game Release OK.");
}

// Tears down on WM_DESTROY, and only when the window system reports IsDelete. The game and the
// objects built on the engine go first, then the systems they use, with the file system last. The
// game core itself stays and is deleted later by Release.
void CGameApp::ReleaseNoWindow()
{
    GAME_LOG_INFO(L"Release No Window Beg.");
    if (!mWindowSys || !mWindowSys->IsDelete())
        return;
    if (mGame)
    {
        if (!mGame->Release())
            GAME_LOG_ERROR(L"Delete game.");
        delete mGame;
        mGame = nullptr;
        GAME_LOG_INFO(L"Game Release OK.");
    }
    delete mCamera;
    mCamera = nullptr;
    delete mGameLight;
    mGameLight = nullptr;
    delete mMouseCursor;
    mMouseCursor = nullptr;
    DeleteOverlays();
    WriteVideoSettings();
    GAME_LOG_INFO(L"SetConfig OK.");
    delete mLoadProgress;
    mLoadProgress = nullptr;
    GAME_LOG_INFO(L"LoadProgress Release OK.");
    if (mInputSys)
        mInputSys->Release();
    if (mRenderSys)
        mRenderSys->AddLogInfoForBuffers();
    mDisplayModes.clear();
    GAME_LOG_INFO(L"InputSys Release OK.");
    if (mRenderSys)
        mRenderSys->Release();
    GAME_LOG_INFO(L"RenderSys Release OK.");
    if (mSoundSys)
        mSoundSys->Release();
    GAME_LOG_INFO(L"SoundSys Release OK.");
    if (mWindowSys)
        mWindowSys->DestroyWnd();
    GAME_LOG_INFO(L"WindowSys Release OK.");
    if (mTextManager)
        mTextManager->Release();
    GAME_LOG_INFO(L"TextManager Release OK.");
    if (mFileSystem)
        mFileSystem->Release();
    GAME_LOG_INFO(L"FileSystem Release OK.");
    // These objects belong to the game core, so they are forgotten and not deleted. The null
    // values tell Run, WndProc and Release that the systems are no longer to be used.
    mInputSys = nullptr;
    mRenderSys = nullptr;
    mSoundSys = nullptr;
    mWindowSys = nullptr;
    mTextManager = nullptr;
    mFileSystem = nullptr;
}

// Called by the destructor. After ReleaseNoWindow most pointers are already null and their deletes
// do nothing, which leaves chiefly the game core; after a failed Init the whole teardown happens
// here.
void CGameApp::Release()
{
    GAME_LOG_INFO(L"App Release Beg.");
    if (mGame)
    {
        mGame->Release();
        delete mGame;
        mGame = nullptr;
        GAME_LOG_INFO(L"Game Release OK.");
    }
    WriteVideoSettings();
    GAME_LOG_INFO(L"SetConfig OK.");
    delete mLoadProgress;
    mLoadProgress = nullptr;
    GAME_LOG_INFO(L"LoadProgress Release OK.");
    DeleteOverlays();
    GAME_LOG_INFO(L"WideBack Release OK.");
    if (mRenderSys)
    {
        mRenderSys->AddLogInfoForBuffers();
        mDisplayModes.clear();
        GAME_LOG_INFO(L"AddLogInfoForBuffers OK.");
    }
    // Camera, light and cursor were constructed with the game core, so they go before it.
    delete mCamera;
    delete mGameLight;
    delete mMouseCursor;
    ForgetEngineObjects();
    delete mGameCore;
    mGameCore = nullptr;
    GAME_LOG_INFO(L"GameCore Release OK.");
}

LRESULT CGameApp::WndProc(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // Input sees every message first, including those the switch below handles itself.
    if (mInputSys)
        mInputSys->InputWindowProc(window, msg, wParam, lParam);
    CGameApp* app = mGameApp;
    // The global is null after ReleaseNoWindow, while the window may still receive messages; the
    // handle is then used to find the window system.
    qelcore::CWindowSystem* windows = mWindowSys ? mWindowSys : qelcore::CWindowSystem::FromHandle(window);
    auto defaultProc = [&]() -> LRESULT
    { return windows ? windows->DefWindowProc(window, msg, wParam, lParam) : 0; };
    if (!app)
        return defaultProc();
    switch (msg)
    {
    case WM_DESTROY:
        app->ReleaseNoWindow();
        return 0;
    case WM_SIZE:
        app->mMinimised = wParam == SIZE_MINIMIZED ? 1 : 0;
        app->Activate();
        return 0;
    case WM_CLOSE:
        // During loading a close only cancels the load, and the window stays until the start-up
        // code has returned. Later the game is asked first, and when CloseRequest returns true the
        // message ends here. An inactive game, or one already closing, is not asked and the
        // default handling follows.
        if (mStarting)
        {
            if (mLoadProgress)
                mLoadProgress->Cancel();
            return 0;
        }
        if (!mClosing && app->IsActive() && mGame && mGame->CloseRequest())
            return 0;
        return defaultProc();
    case WM_WININICHANGE:
        // An active window reacts only when the desktop was turned, and stores the new sizes
        // before correcting the display. An inactive game only records the sizes, and UnPause
        // makes the correction on return.
        if (app->IsActive())
        {
            if (!mDevInitParams.fullScreen)
            {
                const qelcore::platform::SDesktopMetrics desktop = qelcore::platform::GetDesktopMetrics();
                if (OrientationDiffers(desktop.width, desktop.height, mDesktopWidth, mDesktopHeight))
                {
                    if (mWindowSys)
                        mWindowSys->UpdateSizeDesktop(1);
                    if (mRenderSys)
                        mRenderSys->UpdateSizeDesktop();
                    UpdateDesktopMetrics(1);
                    SaveDesktopSize();
                    app->CorrectDisplaySettings();
                }
            }
        }
        else
        {
            if (mWindowSys)
                mWindowSys->UpdateSizeDesktop(0);
            if (mRenderSys)
                mRenderSys->UpdateSizeDesktop();
            UpdateDesktopMetrics(0);
            SaveDesktopSize();
        }
        return 0;
    case WM_ACTIVATEAPP:
        app->mActive = wParam != 0 ? 1 : 0;
        app->Activate();
        return 0;
    case WM_NCPAINT:
        // An active game is redrawn by Run anyway. While inactive this is what repaints the
        // window, except during loading and closing.
        if (!mStarting && !mClosing && !app->IsActive())
            app->RenderFrame(0.0f);
        return 0;
    case WM_SYSCOMMAND:
        // Key code 13 is Enter, so this menu command is Alt+Enter. The depth stays above 0 during
        // the change, which makes CorrectDisplaySettings return at once if window messages lead
        // back to it.
        if (wParam == SC_KEYMENU && lParam == 13)
        {
            // While loading there is no game to re-lay out yet.
            if (mStarting)
                return 0;
            ++mAltEnterDepth;
            app->ChangeScreenModeForAltEnter();
            mAltEnterDepth = 0;
            return 0;
        }
        return defaultProc();
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        // Windows runs its own message loop while a menu is open or the window is dragged, so Run
        // stands still. The game is treated as inactive until the matching exit message arrives.
        app->mActive = 0;
        app->Activate();
        return 0;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        app->mActive = 1;
        app->Activate();
        return 0;
    default:
        return defaultProc();
    }
}

// The systems are only borrowed from the game core, which owns them. The load progress, light,
// cursor and camera are created here and must be deleted by the release methods. This has to run
// before CGameApp::Init, which works through these pointers.
void CreateEngineObjects()
{
    mGameCore = new qelgame::CGameCore();
    mWindowSys = mGameCore->GetWindow();
    mInputSys = mGameCore->GetInput();
    mRenderSys = mGameCore->GetRender();
    mSoundSys = mGameCore->GetSound();
    mAnimModelManager = mGameCore->GetAnimModelManager();
    mTextManager = mGameCore->GetTextManager();
    mVideoPlayer = mGameCore->GetVideoPlayer();
    mParticleStateManager = mGameCore->GetParticleStateManager();
    mFileSystem = mGameCore->GetFileSystem();
    mLoadProgress = new CLoadProgress();
    mGameLight = new qelgame::CGameLight(mGameCore);
    mMouseCursor = new qelgame::CMouseCursor(mGameCore);
    mCamera = new qelgame::CCamera(mGameCore);
}

// Returns 1 only when the user data folder cannot be created. A second copy, a failed
// initialisation and a normal quit all return 0, and a failed initialisation is told apart by its
// log line.
int GameMain()
{
    qelcore::platform::PinToFirstCpu();
    mDefaultName = L"Vorlaine";
    mStarting = 1;
    ResetGlobals();

    // The data lies beside the program when the current folder does not have it.
    if (!qelcore::platform::FileAccessible("DataLoc/config.xml"))
    {
        const std::string exeFolder = qelcore::platform::GetExecutableFolder();
        if (!exeFolder.empty())
            qelcore::platform::SetCurrentFolder(exeFolder);
    }
    // Read after the possible change of folder above, so it names the folder that the relative
    // data paths start from.
    mAppFolder = qelcore::Utf8ToWide(qelcore::platform::GetCurrentFolder());
    mAppConfig.Load(L"DataLoc\\config.xml");

    // With a save folder of Saves the result ends in Merrow/Saves; without one it ends in Merrow.
    // The folder must exist before the lock, which is taken for this folder, and a failure goes to
    // stderr because no log is open yet.
    std::string userFolder = qelcore::platform::GetAppDataFolder() + "/Merrow";
    if (!mAppConfig.IsSaveDirEmpty())
        userFolder += "/" + qelcore::platform::ToRealPath(mAppConfig.GetSaveDir());
    if (!qelcore::platform::MakeDirectories(userFolder))
    {
        std::fprintf(stderr, "Merrow: cannot create the user data folder %s\n", userFolder.c_str());
        return 1;
    }
    // One copy per user data folder, decided before any log or setting is touched.
    if (!qelcore::platform::SingleInstanceLock(userFolder))
    {
        qelcore::platform::RaiseOtherInstance();
        return 0;
    }
    mUserDataFolder = qelcore::Utf8ToWide(userFolder);

    qelcore::InitDebugSystem(mUserDataFolder.c_str(), L"log.html");
    qelsound::InitDebugSystemSound(mUserDataFolder.c_str(), L"soundlog.html");
    qelvideo::InitDebugSystemVideo(mUserDataFolder.c_str(), L"videolog.html");
    GAME_LOG_INFO(L"WinMain. Beg.");
    // Saves killed between write and rename leave their temporaries; with the lock held none is ours.
    qelcore::platform::RemoveStaleAtomicTemporaries(userFolder);
    if (!mAppConfig.RejectedSaveDir.empty())
        GAME_LOG_WARNING(L"SaveDir \"%s\" of DataLoc\\config.xml is not a relative folder without \"..\"; "
                         L"the user data folder %s is used.",
                         mAppConfig.RejectedSaveDir.c_str(), mUserDataFolder.c_str());

    CreateEngineObjects();
    qelcore::GameSrand(static_cast<unsigned>(std::time(nullptr)));

    mGameApp = new CGameApp();
    GAME_LOG_INFO(L"New App. OK.");
    if (mGameApp->Init(L"game.ini"))
    {
        if (mGameApp->InitGame())
            mGameApp->Run();
        else
            GAME_LOG_ERROR(L"Init game!!!");
        mGameApp->ReleaseGame();
    }
    else
        GAME_LOG_ERROR(L"Init game app!!!");

    // The destructor releases the engine and still writes to the log, so the desktop mode is
    // restored after it and the debug system is shut down last.
    delete mGameApp;
    mGameApp = nullptr;
    GAME_LOG_INFO(L"WinApp. OK.");
    RestoreDesktopMode();
    qelcore::ShutdownDebugSystem();
    return 0;
}
