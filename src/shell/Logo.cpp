#include "src/shell/Logo.h"

#include "src/shell/GameEngine.h"

CLogoPlayer::CLogoPlayer(float timePlus, float timeVisible, float timeMinus, int skip)
    : mTimePlus(timePlus), mTimeVisible(timeVisible), mTimeMinus(timeMinus), mSkip(skip)
{
}

CLogoPlayer::~CLogoPlayer() = default;

int CLogoPlayer::Load(const wchar_t*, void*, void*)
{
    // Images need the render system's textures.
    mImageCount = 0;
    mCurrent = 0;
    mPhase = 1;
    mTime = 0.0f;
    return 0;
}

bool CLogoPlayer::Tick(float dt, bool pollInput)
{
    if (Done())
        return false;
    if (pollInput)
        UpdateInput();
    if (LeftButtonPressed() && mSkip && mPhase != -1)
    {
        mPhase = -1;
        mTime = 0.0f;
        mAlpha = 1.0f;
    }
    if (mPhase == 1)
    {
        mTime += dt;
        if (mTime >= mTimePlus)
        {
            mPhase = 0;
            mAlpha = 1.0f;
            mTime = 0.0f;
        }
        else
        {
            float k = mTimePlus > 0.0f ? mTime / mTimePlus : 1.0f;
            mAlpha = k * k;
        }
    }
    // A phase that ends hands the same tick on to the next one.
    if (mPhase == 0)
    {
        mTime += dt;
        if (mTime >= mTimeVisible)
        {
            mPhase = -1;
            mTime = 0.0f;
            mAlpha = 1.0f;
        }
    }
    if (mPhase == -1)
    {
        mTime += dt;
        if (mTime >= mTimeMinus)
        {
            ++mCurrent;
            mAlpha = 0.0f;
            mPhase = 1;
            mTime = 0.0f;
        }
        else
        {
            float k = mTimeMinus > 0.0f ? mTime / mTimeMinus : 1.0f;
            mAlpha = 1.0f - k * k;
        }
    }
    if (Done())
        return false;
    mVertexColor = (static_cast<unsigned>(mAlpha * 254.0f) << 24) | 0x00FFFFFFu;
    return true;
}

int CLogoPlayer::Draw(int)
{
    return Done() ? 0 : 1;
}
