#pragma once
// A device that draws nothing and records every draw: transform, textures, setting, colour and
// alpha, blend and depth state, primitive count and the vertices. Records start afresh at each
// BeginFrame. Resources are bare handles; nothing here needs a window or a GPU.

#include "engine/render/RenderDevice.h"

#include <unordered_set>

namespace qelcore
{
class CNullDevice : public IRenderDevice
{
public:
    bool Init(const SDeviceConfig& config) override;
    bool Configure(const SDeviceConfig& config) override;
    void Clear(const qelmath::Vec4<float>&, float) override {}
    bool BeginFrame() override;
    bool Present() override { return true; }

    std::uint32_t CreateTexture(int width, int height, const std::uint8_t* pixels,
                                EPixelOrder order) override;
    void UpdateTexture(std::uint32_t, int, int, const std::uint8_t*, EPixelOrder) override {}
    void DeleteTexture(std::uint32_t texture) override;
    std::uint32_t CreateBuffer(const std::uint8_t* bytes, std::size_t size) override;
    void UpdateBuffer(std::uint32_t, const std::uint8_t*, std::size_t) override {}
    void DeleteBuffer(std::uint32_t buffer) override;

    void Draw(const SDrawCall& call) override;
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    const std::vector<SDrawRecord>* Records() const override { return &mRecords; }

private:
    std::uint32_t mNext = 1;
    std::unordered_set<std::uint32_t> mTextures;
    std::unordered_set<std::uint32_t> mBuffers;
    std::vector<SDrawRecord> mRecords;
};
} // namespace qelcore
