#pragma once
// The game-flow values every subsystem shares: menus and the story logic ask for a state by writing
// mNewGameState (or mStateAfterClose, which a dialog's closing animation copies into it), and CGame
// applies it at the end of each drawn frame.

#include <string>

enum EGameState
{
    GS_MAIN_MENU = 0,
    GS_OPTIONS = 2,
    GS_CREDITS = 4,
    GS_USER_MENU = 5,
    GS_USER_NAME = 6,
    GS_USER_NAME_FIRST = 7,
    GS_IN_GAME = 8,
    GS_QUIT = 9,
    GS_PAUSE = 10,
    GS_DISPLAY_CHANGE = 11,
    GS_WIDE_CHANGE = 12,
    GS_USER_DELETE = 13,
    GS_USER_EXIST = 14,
    GS_INTRO = 16,
    GS_BACK_TO_PAUSE = 20,
    GS_REQUEST_WIDE_CHANGE = 21,
    GS_REQUEST_DISPLAY_CHANGE = 22,
    GS_KEEP_DISPLAY = 23,
    GS_REVERT_DISPLAY = 24,
    GS_DISPLAY_REVERTING = 25,
    GS_USER_NAME_NEW = 28,
    GS_TOO_MANY_USERS = 29,
    GS_LEAVE_GAME = 95,
    GS_CONTINUE_GAME = 96,
    GS_RETURN_TO_GAME = 97,
    GS_AFTER_INTRO = 99,
    GS_LOADING = 100,
    GS_OPEN_GUIDE = 102,
};

extern int mGameState;
extern int mNewGameState;
extern int mStateAfterClose;
extern int mReturnState;
extern int mStateBeforeExit;
// 0 none, 1 quit now (after saving), 2 open the quit confirmation.
extern int mExitRequest;
extern int mExitMenuShown;
// Display changes handed to the main loop: 0 none, 1 apply mNewDevInitParams, 2 recompute the 2D area
// only, 3 revert to mNewDevInitParams after a failure.
extern int mDisplayRequest;
// 0 success, 1 the requested change failed, 2 the revert succeeded.
extern int mDisplayResult;
extern int mAltEnterDepth;
// A wallpaper the extras asked for, set on the desktop once the game is no longer full screen.
extern std::wstring mPendingWallpaper;

extern float mSoundVolume;
extern float mMusikVolume;
extern float mEffectVolume;

// Cleared by the scene loader when a scene came from its XML file (Dat) or from its binary twin (Xml),
// so the shell can tell whether all scenes came from one kind.
extern int mLevelsFromDat;
extern int mLevelsFromXml;
