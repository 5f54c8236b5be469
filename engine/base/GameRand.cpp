#include "engine/base/GameRand.h"

namespace qelcore
{
namespace
{
// Seed 1 before any seeding, as the C runtime's generator starts.
std::uint32_t gGameState = 1;
std::uint32_t gEngineState = 1;

int Next(std::uint32_t& s)
{
    s = s * 214013u + 2531011u;
    return static_cast<int>((s >> 16) & 0x7FFFu);
}
} // namespace

int GameRand()
{
    return Next(gGameState);
}
void GameSrand(unsigned seed)
{
    gGameState = seed;
}
int EngineRand()
{
    return Next(gEngineState);
}
void EngineSrand(unsigned seed)
{
    gEngineState = seed;
}
} // namespace qelcore
