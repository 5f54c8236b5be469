#pragma once
// What every texture and vertex-buffer handle shares with the render system that made it: the
// device (null once the render system is released, which makes the handles inert) and the counts
// behind AddLogInfoForBuffers.

#include <cstddef>

namespace qelcore
{
class IRenderDevice;

struct SResourceContext
{
    IRenderDevice* device = nullptr;
    std::size_t textures = 0; // live GPU copies
    std::size_t textureBytes = 0;
    std::size_t buffers = 0;
    std::size_t bufferBytes = 0;
};
} // namespace qelcore
