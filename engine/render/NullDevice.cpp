/*
 * Turns each draw call into a self-contained record that can be inspected after the caller's
 * vertex data is gone. Draw appends to a list that BeginFrame empties and Records exposes by
 * pointer, so a frame's records must be read before the next one begins. Textures and buffers take
 * handles from one shared counter, and their contents are not kept.
 */
#include "engine/render/NullDevice.h"

#include <cstring>

namespace qelcore
{
bool CNullDevice::Init(const SDeviceConfig&)
{
    return true;
}
bool CNullDevice::Configure(const SDeviceConfig&)
{
    return true;
}

bool CNullDevice::BeginFrame()
{
    mRecords.clear();
    return true;
}

std::uint32_t CNullDevice::CreateTexture(int, int, const std::uint8_t*, EPixelOrder)
{
    mTextures.insert(mNext);
    // Counting starts at 1 because a draw call uses handle 0 for a white texture or streamed
    // vertices.
    return mNext++;
}

void CNullDevice::DeleteTexture(std::uint32_t texture)
{
    mTextures.erase(texture);
}

std::uint32_t CNullDevice::CreateBuffer(const std::uint8_t*, std::size_t)
{
    mBuffers.insert(mNext);
    return mNext++;
}

void CNullDevice::DeleteBuffer(std::uint32_t buffer)
{
    mBuffers.erase(buffer);
}

void CNullDevice::Draw(const SDrawCall& call)
{
    SDrawRecord r;
    r.info = call.info;
    r.primitive = call.primitive;
    r.primCount = call.primCount;
    r.vertexCount = call.vertexCount;
    r.world = call.world;
    r.view = call.view;
    r.projection = call.projection;
    r.colour = call.colour;
    r.texture[0] = call.stage[0].texture;
    r.texture[1] = call.stage[1].texture;
    r.stage[0] = call.stage[0];
    r.stage[1] = call.stage[1];
    r.stage1 = call.stage1;
    r.srcBlend = call.srcBlend;
    r.dstBlend = call.dstBlend;
    r.alphaRef = call.alphaRef;
    r.depthTest = call.depthTest;
    r.depthWrite = call.depthWrite;
    r.colourWrite = call.colourWrite;
    // With null vertices, vertexBytes stays empty while vertexCount still holds the count passed
    // in.
    if (call.vertices && call.vertexCount > 0)
    {
        r.vertexBytes.resize(static_cast<std::size_t>(call.vertexCount) * 24);
        for (int i = 0; i < call.vertexCount; ++i)
        {
            const std::uint8_t* src = call.vertices + static_cast<std::size_t>(i) * call.stride;
            std::uint8_t* dst = r.vertexBytes.data() + static_cast<std::size_t>(i) * 24;
            std::memcpy(dst, src, 12);
            if (call.layout == EVertexLayout::PosColourTex)
                std::memcpy(dst + 12, src + 12, 12);
            else
            {
                // A 20-byte vertex has no colour, so bytes 12 to 15 become opaque white and its
                // texture coordinates move from offset 12 to 16.
                std::memset(dst + 12, 0xFF, 4);
                std::memcpy(dst + 16, src + 12, 8);
            }
        }
    }
    mRecords.push_back(std::move(r));
}
} // namespace qelcore
