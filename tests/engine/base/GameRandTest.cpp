/*
 * Checks that a seed fixes the game's random sequence and that engine draws in between do not
 * shift it.
 */
#include "engine/base/GameRand.h"

#include <gtest/gtest.h>

using namespace qelcore;

TEST(GameRand, ReproducesTheClassicSequenceAndKeepsEngineDrawsApart)
{
    GameSrand(1);
    EngineSrand(1);
    EXPECT_EQ(GameRand(), 41);
    for (int i = 0; i < 10; ++i)
        EngineRand(); // must not shift the game's sequence
    EXPECT_EQ(GameRand(), 18467);
    EXPECT_EQ(GameRand(), 6334);
    EXPECT_EQ(GameRand(), 26500);

    // The largest seed must also stay in range and repeat.
    GameSrand(0xFFFFFFFFu);
    int v = GameRand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, GAME_RAND_MAX);
    GameSrand(0xFFFFFFFFu);
    EXPECT_EQ(GameRand(), v);
}
