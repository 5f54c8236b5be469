#pragma once
// The publisher logos shown while the game loads: up to ten images "Logo001" .. "Logo0010" (.jpg or
// .tga) of a folder, each faded in, held and faded out on a centred quad; a click skips to the
// fade-out when the configuration allows it.

#include <vector>

class CLogoPlayer
{
public:
    CLogoPlayer(float timePlus, float timeVisible, float timeMinus, int skip);
    ~CLogoPlayer();
    CLogoPlayer(const CLogoPlayer&) = delete;
    CLogoPlayer& operator=(const CLogoPlayer&) = delete;

    // Loads the images of the folder; 0 when the drawing resources are missing.
    int Load(const wchar_t* folder, void* renderSystem, void* inputSystem);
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

    // For tests and for the loading screen without a render system: the image count without files.
    void SetImageCount(int count) { mImageCount = count; }

private:
    bool Done() const { return mCurrent >= mImageCount; }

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
};
