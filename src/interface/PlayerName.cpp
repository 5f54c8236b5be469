/*
 * Keeps the player's name in step between the profile, game.ini and the greeting, and supplies the
 * trimming and comparison for typed names.
 */
#include "src/interface/PlayerName.h"

#include "engine/base/StringUtil.h"
#include "src/interface/MainMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/IniFile.h"

void WritePlayerName()
{
    CIniFile().SetString(L"Game", L"PlayerName", mCurrentProfile.Name);
}

void RefreshGreeting()
{
    if (mMainMenu)
        mMainMenu->UpdatePlayerName();
}

std::wstring TrimBlanks(std::wstring_view name)
{
    const std::size_t first = name.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return {};
    // Blanks inside the name stay: "  Ann B " has its first letter at 2 and last at 6, giving 5
    // characters, "Ann B".
    return std::wstring(name.substr(first, name.find_last_not_of(L' ') - first + 1));
}

bool SamePlayerName(std::wstring_view a, std::wstring_view b)
{
    return qelcore::StrICmpUser(a, b) == 0;
}
