#pragma once
// The game's random source: the classic 15-bit linear congruential generator (0..32767).
// The engine's own effects draw from EngineRand so they never shift the game's sequence.

#include <cstdint>

namespace qelcore
{
inline constexpr int GAME_RAND_MAX = 32767;

int GameRand();
void GameSrand(unsigned seed);

// The engine's separate generator (same recurrence, own state).
int EngineRand();
void EngineSrand(unsigned seed);
} // namespace qelcore
