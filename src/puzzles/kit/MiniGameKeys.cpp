/*
 * Keeps completed mini-game keys in the current profile's list, searching it from the start and
 * appending a key only when it is non-empty and not found.
 */
#include "src/puzzles/kit/MiniGameKeys.h"

#include "src/playerdata/UserProfile.h"

#include <algorithm>

bool IsMiniGameCompleted(std::wstring_view key)
{
    const auto& keys = mCurrentProfile.CompletedMiniGames;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool RegisterCompletedMiniGame(std::wstring_view key)
{
    if (key.empty() || IsMiniGameCompleted(key))
        return false;
    mCurrentProfile.CompletedMiniGames.emplace_back(key);
    return true;
}
