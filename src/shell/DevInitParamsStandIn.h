#pragma once
// The engine's display-parameter record, as the render system will declare it; this file goes when the
// render system's own header is in place.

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
    std::int32_t format = 0;
    std::int32_t antialiasing = 0;
    std::int32_t wide = 0;
    std::int32_t last = 0;
};
} // namespace qelcore
