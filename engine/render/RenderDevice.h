#pragma once
// The device behind CRenderSystem: a small drawing interface with two implementations, the OpenGL
// 3.3 core device (CGLDevice) and the null device (CNullDevice) that draws nothing and records each
// draw. The render system resolves every game-level state (settings, materials, alphas, 2D path)
// into one self-contained SDrawCall, so a device keeps no state between draws but its resources.

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/render/ImageCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace qelcore
{
enum class EVertexLayout
{
    PosColourTex, // float3, D3DCOLOR, float2: 24 bytes
    PosTex        // float3, float2: 20 bytes
};

enum class EDrawMode
{
    Normal,
    Overlay,   // additive re-draw
    DepthOnly, // colour writes off, a depth mask
    Shadow     // offset silhouette, colour replaced
};

enum class EStage1Op
{
    None,
    Modulate,      // colour and alpha times the stage-1 texel
    ModulateAlpha, // alpha times the stage-1 texel's alpha
    Add            // colour plus the stage-1 texel's colour
};

struct STextureStage
{
    std::uint32_t texture = 0; // device handle; 0 = white
    bool linear = true;
    bool mipmaps = false; // trilinear
    bool clamp = true;    // false: wrap
    bool cameraSpaceCoords = false;
    bool transform = false;
    qelmath::Mat4<float> matrix = qelmath::Mat4<float>::Identity();
};

// What the null device keeps of a draw (and what a GL draw carries for the same purpose).
struct SDrawInfo
{
    int settingId = 0;
    EDrawMode mode = EDrawMode::Normal;
    bool render2D = false;
    std::wstring texture[2]; // file names ("" for none or a created texture)
};

struct SDrawCall
{
    int primitive = 4; // D3DPT_TRIANGLELIST
    int primCount = 0;
    int vertexCount = 0;
    EVertexLayout layout = EVertexLayout::PosColourTex;
    int stride = 24;
    const std::uint8_t* vertices = nullptr; // CPU copy of the first vertex drawn, valid during Draw
    std::uint32_t buffer = 0;               // device buffer holding the same vertices, 0 = stream them
    std::size_t bufferOffset = 0;           // byte offset of the first vertex in buffer

    qelmath::Mat4<float> world = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> view = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> projection = qelmath::Mat4<float>::Identity();

    qelmath::Vec4<float> colour{1, 1, 1, 1}; // multiplies texture x vertex colour
    bool useVertexColour = true;
    bool replaceColour = false; // rgb becomes colour.rgb, alpha = texel alpha x colour.a
    bool premultiply = false;   // rgb *= alpha before blending (additive overlay brighter than 1)

    STextureStage stage[2];
    EStage1Op stage1 = EStage1Op::None;

    int srcBlend = 5;       // D3DBLEND_SRCALPHA; 0 disables blending
    int dstBlend = 6;       // D3DBLEND_INVSRCALPHA
    float alphaRef = -1.0f; // fragments with alpha below are discarded; negative: no test
    bool depthTest = false; // less or equal
    bool depthWrite = false;
    bool colourWrite = true;
    int cull = 0; // 0 none, 1 clockwise, 2 counter-clockwise faces culled

    SDrawInfo info;
};

struct SDrawRecord
{
    SDrawInfo info;
    int primitive = 0;
    int primCount = 0;
    int vertexCount = 0;
    qelmath::Mat4<float> world, view, projection;
    qelmath::Vec4<float> colour;
    std::uint32_t texture[2] = {0, 0};
    // Each stage's coordinate source, texture transform and sampling, and stage 1's operation.
    STextureStage stage[2];
    EStage1Op stage1 = EStage1Op::None;
    int srcBlend = 0, dstBlend = 0;
    float alphaRef = -1.0f;
    bool depthTest = false, depthWrite = false, colourWrite = true;
    // The vertices drawn, as 24-byte records (20-byte layouts widened with a white colour).
    std::vector<std::uint8_t> vertexBytes;
};

struct SDeviceConfig
{
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    int antialiasing = 0;
};

class IRenderDevice
{
public:
    virtual ~IRenderDevice() = default;

    // Creates the device for the window; false (logged) when it cannot.
    virtual bool Init(const SDeviceConfig& config) = 0;
    // New back-buffer size, full-screen flag or antialiasing; resources survive.
    virtual bool Configure(const SDeviceConfig& config) = 0;

    virtual void Clear(const qelmath::Vec4<float>& colour, float depth) = 0;
    virtual bool BeginFrame() = 0;
    // Shows the back buffer, stretched over the window's drawable area.
    virtual bool Present() = 0;

    // 32-bit pixels in the given order, top row first; null pixels give a zero texture. 0 on failure.
    virtual std::uint32_t CreateTexture(int width, int height, const std::uint8_t* pixels,
                                        EPixelOrder order) = 0;
    virtual void UpdateTexture(std::uint32_t texture, int width, int height, const std::uint8_t* pixels,
                               EPixelOrder order) = 0;
    virtual void DeleteTexture(std::uint32_t texture) = 0;

    virtual std::uint32_t CreateBuffer(const std::uint8_t* bytes, std::size_t size) = 0;
    virtual void UpdateBuffer(std::uint32_t buffer, const std::uint8_t* bytes, std::size_t size) = 0;
    virtual void DeleteBuffer(std::uint32_t buffer) = 0;

    virtual void Draw(const SDrawCall& call) = 0;

    // The back buffer as RGBA bytes, top row first. False when the device has no pixels.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    // The draws recorded since the last BeginFrame (null device only).
    virtual const std::vector<SDrawRecord>* Records() const { return nullptr; }
};
} // namespace qelcore
