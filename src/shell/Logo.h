#pragma once
// The publisher logos shown while the game loads: up to ten images "Logo001" .. "Logo0010" (.jpg or
// .tga) of a folder, each faded in, held and faded out on a centred quad; a click skips to the
// fade-out when the configuration allows it.

#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace qelcore
{
class CRenderSystem;
class CInputSystem;
} // namespace qelcore

class CLogoPlayer
{
public:
    CLogoPlayer(float timePlus, float timeVisible, float timeMinus, int skip);
    ~CLogoPlayer();
    CLogoPlayer(const CLogoPlayer&) = delete;
    CLogoPlayer& operator=(const CLogoPlayer&) = delete;

    // Loads the images of the folder through the render system; the input system serves the skip
    // click. 0 without a render system or when its declaration or render setting is missing.
    int Load(const wchar_t* folder, qelcore::CRenderSystem* render, qelcore::CInputSystem* input);
    // Advances the fades by dt; pollInput reads the mouse first. False once every image was shown.
    bool Tick(float dt, bool pollInput);
    // Draws the current image; inside the main loop's frame when inFrame. 0 once every image was shown.
    int Draw(int inFrame);

    // Images loaded (tests and the loading screen).
    int GetImageCount() const { return mImageCount; }
    int GetCurrentImage() const { return mCurrent; }
    int GetPhase() const { return mPhase; }
    float GetAlpha() const { return mAlpha; }
    // The alpha byte of the quad's vertex colours.
    unsigned GetVertexAlpha() const { return mVertexColor >> 24; }
    // The quad's width and height in world units for the current image (0 x 0 without one).
    float GetQuadWidth() const { return mQuad[1].x - mQuad[0].x; }
    float GetQuadHeight() const { return mQuad[2].z - mQuad[0].z; }

    // For tests: the image count without files.
    void SetImageCount(int count) { mImageCount = count; }

private:
    struct SImage
    {
        qelcore::CTexture texture;
        int width = 0, height = 0; // the image's real size, bounded by the texture's
        float u = 1.0f, v = 1.0f;  // the texture coordinates the image covers
    };
    // Position, colour, texture coordinates: the 24-byte vertex of "XYZDiffuseTex1".
    struct SVertex
    {
        float x, y, z;
        std::uint32_t color;
        float u, v;
    };
    static_assert(sizeof(SVertex) == 24);

    bool Done() const { return mCurrent >= mImageCount; }
    void LayOutQuad();
    void DrawQuad();

    float mTimePlus;
    float mTimeVisible;
    float mTimeMinus;
    int mSkip;
    int mImageCount = 0;
    int mCurrent = 0;
    int mPhase = 1; // 1 fading in, 0 holding, -1 fading out
    float mTime = 0.0f;
    float mAlpha = 0.0f;
    unsigned mVertexColor = 0x00FFFFFFu;
    SVertex mQuad[4] = {};
    std::vector<SImage> mImages;
    int mDeclaration = -1;
    int mSeting = -1;
    qelcore::CRenderSystem* mRender = nullptr;
    qelcore::CInputSystem* mInput = nullptr;
};
