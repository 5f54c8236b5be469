#pragma once
// The mini-games the current player has won, which the extras offer for replay.

#include <string_view>

// Appends the key to the current profile's completed mini-games unless it is there already (exact
// compare); true when it was appended. An empty key is never recorded.
bool RegisterCompletedMiniGame(std::wstring_view key);
bool IsMiniGameCompleted(std::wstring_view key);
