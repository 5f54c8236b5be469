#pragma once
// Display parameters the game hands to CRenderSystem::Init and ReInit: nine 32-bit values in this
// order. The first and last values are passed through unchanged (the game sets 1 and 0); refresh
// rate and format are recorded only. A value-initialised record is all zero, as the game clears it.

#include <cstdint>

namespace qelcore
{
struct SDevInitParams
{
    std::int32_t first = 0;
    std::int32_t fullScreen = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refreshRate = 0;
    std::int32_t format = 0; // the game sets 22, D3DFMT_X8R8G8B8
    std::int32_t antialiasing = 0;
    std::int32_t wide = 0;
    std::int32_t last = 0;
};
} // namespace qelcore
