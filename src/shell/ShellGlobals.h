#pragma once
// Where the program runs and keeps the player's files, and its start-up and shutdown flags.

#include <string>

// The game root (the current folder after start-up).
extern std::wstring mAppFolder;
// The per-user folder of logs, game.ini, progressInfo and profiles; no trailing separator.
extern std::wstring mUserDataFolder;
// The window title when the texts give none.
extern std::wstring mDefaultName;
// 1 from the start until the main loop begins: a close request then only cancels loading.
extern int mStarting;
// Set once the program has asked its window to close.
extern int mClosing;
