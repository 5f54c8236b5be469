#pragma once
// What the profile menus share about the current player's name: game.ini remembers it, the main menu
// greets by it, and a typed name is compared and stored without its surrounding blanks.

#include <string>
#include <string_view>

// Section "Game", key "PlayerName" of game.ini := the current profile's name.
void WritePlayerName();
// The main menu's greeting shows the current profile's name again.
void RefreshGreeting();
// The name without leading and trailing blanks (the blank is the only character counted as one).
std::wstring TrimBlanks(std::wstring_view name);
// Player names compare ignoring case, as the profile list does.
bool SamePlayerName(std::wstring_view a, std::wstring_view b);
