#pragma once
// The application object: creates and initialises the engine systems in a fixed order, runs the paced
// main loop that feeds the game-state machine, turns window messages into activity changes, close
// requests and display switches, re-fits the display after desktop changes, and releases everything
// in a fixed, logged order.

#include "engine/base/Timer.h"
#include "engine/platform/WinMessages.h"

class CGameApp
{
public:
    // Creates the game object, starts the frame pacer at 60 frames per second and measures the desktop.
    CGameApp();
    // Release, then the frame pacer stops.
    ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // File system, video settings and display mode, texts, window, renderer, input, sound, video and the
    // loading screen. 1 on success, 0 on the first failure (logged).
    int Init(const wchar_t* iniFileName);
    // The game's own initialisation; 0 on failure (logged).
    int InitGame();
    // The main loop, until the window is gone, a frame fails or the game quits.
    void Run();
    void ReleaseGame();
    // On WM_DESTROY: releases the game (saving the player) and the engine systems.
    void ReleaseNoWindow();
    void Release();

    // 0 ends the main loop.
    int UpdateFrame(float dt);
    int RenderFrame(float dt);
    bool IsActive() const { return mActive && !mMinimised; }
    void Activate();
    void Pause();
    void UnPause();
    // Re-fits the display after a desktop or device change; 0 on failure.
    int CorrectDisplaySettings();
    void ChangeScreenModeForAltEnter();

    static LRESULT WndProc(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam);

    bool mFrameLimiter = true;
    int mActive = 1;
    int mMinimised = 0;
    int mLastActivity = 1;

private:
    int InitTextManager();
    int InitWindow();
    int InitRender();
    int InitInput();
    int InitSound();
    int InitVideo();
    // Applies the display parameters to the window and the device; false on the first failure (logged).
    bool ApplyDisplayParams(const wchar_t* context);
    // After a display change: the game re-laid out, the camera, the profile and game.ini updated.
    bool SettleDisplayChange(const wchar_t* failure);
    void RunDisplayRequest();

    qelcore::CTimer mTimer;
};

extern CGameApp* mGameApp;

// Creates the engine hub and its systems, the loading screen, the light, cursor and camera.
void CreateEngineObjects();
// The program: start-up, main loop, release. Answers the process's exit code.
int GameMain();
