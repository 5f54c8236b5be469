#pragma once
// The OpenGL 3.3 core device (libepoxy). When the window's drawable area has the requested size and
// no antialiasing is asked for, frames are drawn straight into the window. Otherwise they go to an
// offscreen back buffer of the requested size (multisampled when antialiasing is asked for and
// supported) that Present stretches over the drawable area before the swap. Read-back always sees
// the game's own size; in the direct case it reads the frame being drawn (before Present). One
// shader program covers every draw.

#include "engine/render/RenderDevice.h"

#include <unordered_map>

namespace qelcore
{
class CGLDevice : public IRenderDevice
{
public:
    CGLDevice() = default;
    ~CGLDevice() override;
    CGLDevice(const CGLDevice&) = delete;
    CGLDevice& operator=(const CGLDevice&) = delete;

    bool Init(const SDeviceConfig& config) override;
    bool Configure(const SDeviceConfig& config) override;
    void Clear(const qelmath::Vec4<float>& colour, float depth) override;
    bool BeginFrame() override;
    bool Present() override;

    std::uint32_t CreateTexture(int width, int height, const std::uint8_t* pixels,
                                EPixelOrder order) override;
    void UpdateTexture(std::uint32_t texture, int width, int height, const std::uint8_t* pixels,
                       EPixelOrder order) override;
    void DeleteTexture(std::uint32_t texture) override;
    std::uint32_t CreateBuffer(const std::uint8_t* bytes, std::size_t size) override;
    void UpdateBuffer(std::uint32_t buffer, const std::uint8_t* bytes, std::size_t size) override;
    void DeleteBuffer(std::uint32_t buffer) override;

    void Draw(const SDrawCall& call) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    // Samples actually used by the back buffer (0 when antialiasing is off or unsupported).
    int Samples() const { return mSamples; }

private:
    struct STexInfo
    {
        int width = 0;
        int height = 0;
        bool mipsValid = false;
    };

    bool CreateProgram();
    bool CreateTargets(int width, int height, int samples);
    void DestroyTargets();
    void Resolve();
    // Picks the window or the offscreen target for the frame about to be drawn.
    void ChooseTarget();
    unsigned DrawTarget() const { return mDirect ? 0u : mFbo; }
    void BindStage(int unit, const STextureStage& stage);
    // False when the context cannot be made current (no context, or its window is gone).
    bool MakeCurrent();

    SDL_Window* mWindow = nullptr;
    std::uint32_t mWindowId = 0;
    void* mContext = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    int mSamples = 0;
    bool mDirect = false; // this frame goes straight into the window

    unsigned mProgram = 0;
    unsigned mVao = 0;
    unsigned mStream = 0;
    unsigned mWhite = 0;
    unsigned mSamplers[8] = {};
    unsigned mFbo = 0;        // drawn into
    unsigned mColour = 0;     // colour of mFbo (texture, or multisampled renderbuffer)
    unsigned mDepth = 0;      // depth-stencil renderbuffer of mFbo
    unsigned mResolveFbo = 0; // single-sampled copy when mFbo is multisampled
    unsigned mResolveTex = 0;

    struct SUniforms
    {
        int worldView, projection, texMatrix0, texMatrix1, texGen0, texGen1, texXform0, texXform1;
        int colour, stage1, replace, premultiply, alphaRef, tex0, tex1;
    } mU{};

    std::unordered_map<unsigned, STexInfo> mTextures;
};
} // namespace qelcore
