/*
 * Defines the shell's shared variables with their start values: empty folder and name texts,
 * flags, states and requests at 0, and the three volumes at 1.0.
 */
#include "src/shell/ShellGlobals.h"

#include "src/shell/GameState.h"

std::wstring mAppFolder;
std::wstring mUserDataFolder;
std::wstring mDefaultName;
int mStarting = 0;
int mClosing = 0;

int mGameState = 0;
int mNewGameState = 0;
int mStateAfterClose = 0;
int mReturnState = 0;
int mStateBeforeExit = 0;
int mExitRequest = 0;
int mExitMenuShown = 0;
int mDisplayRequest = 0;
int mDisplayResult = 0;
int mAltEnterDepth = 0;
std::wstring mPendingWallpaper;

float mSoundVolume = 1.0f;
float mMusikVolume = 1.0f;
float mEffectVolume = 1.0f;

int mLevelsFromDat = 0;
int mLevelsFromXml = 0;
