/*
 * Plays a numbered series of images, taking each through fade-in, hold and fade-out. Load collects
 * the images and looks up the vertex declaration and render setting that DrawQuad needs, so it has
 * to succeed before anything is drawn. Tick moves the phase, its time and the alpha on and writes
 * the alpha into the quad's colours; Draw then shows the current image on that quad. Once mCurrent
 * reaches mImageCount, Tick answers false and Draw 0.
 */
#include "src/shell/Logo.h"

#include "engine/base/WideFormat.h"
#include "engine/file/FileSystem.h"
#include "engine/math/Mat4.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <string>

namespace
{
// Images up to the design size of the graphics show at their real size; larger ones are scaled down
// to fit it, keeping their shape.
constexpr float kMaxLogoWidth = 1280.0f;
constexpr float kMaxLogoHeight = 960.0f;

bool TextureExists(const std::wstring& name)
{
    return qelfile::CFileSystem::GetCurrent().FileExist(name, nullptr, 1, qelfile::CATEGORY_TEXTURES);
}
} // namespace

CLogoPlayer::CLogoPlayer(float timePlus, float timeVisible, float timeMinus, int skip)
    : mTimePlus(timePlus), mTimeVisible(timeVisible), mTimeMinus(timeMinus), mSkip(skip)
{
}

CLogoPlayer::~CLogoPlayer() = default;

int CLogoPlayer::Load(const wchar_t* folder, qelcore::CRenderSystem* render, qelcore::CInputSystem* input)
{
    mImages.clear();
    mImageCount = 0;
    mCurrent = 0;
    mPhase = 1;
    mTime = 0.0f;
    mAlpha = 0.0f;
    mRender = render;
    mInput = input;
    if (!mRender)
        return 0;

    for (int n = 1; n <= 10; ++n)
    {
        // The list ends at the first number without an image; asking only for files that exist keeps
        // that end out of the log.
        SImage image;
        bool loaded = false;
        // The .tga is tried only when the .jpg of the same number is missing or does not load.
        for (const wchar_t* ext : {L".jpg", L".tga"})
        {
            const std::wstring name = qelcore::FormatWideStr(L"%s\\Logo00%d%s", folder, n, ext);
            if (!TextureExists(name))
                continue;
            // The first call also reports which part of the texture the image covers. The fallback
            // treats the whole texture as the image, hence coordinates of 1.
            if (mRender->LoadTextureReal(name.c_str(), image.texture, image.u, image.v) >= 0)
                mRender->GetTextureRealSize(image.texture, image.width, image.height);
            else if (mRender->LoadTexture(name.c_str(), image.texture, 1, 0) >= 0)
                image.u = image.v = 1.0f;
            else
                continue;
            loaded = true;
            break;
        }
        if (!loaded)
            break;
        const int tw = image.texture.GetWidth();
        const int th = image.texture.GetHeight();
        // A size of 0, as the fallback leaves it, takes the texture's size; a known size is
        // bounded by it.
        image.width = image.width > 0 ? std::min(image.width, tw) : tw;
        image.height = image.height > 0 ? std::min(image.height, th) : th;
        mImages.push_back(std::move(image));
    }
    mImageCount = static_cast<int>(mImages.size());

    mDeclaration = mRender->GetDeclarationID(L"XYZDiffuseTex1");
    if (mDeclaration < 0)
    {
        GAME_LOG_ERROR(L"No find declaration XYZDiffuseTex1");
        return 0;
    }
    mSeting = mRender->GetRenderSetingID(L"MT_TEXTURE_ALPHA_LOGO");
    if (mSeting < 0)
    {
        GAME_LOG_ERROR(L"No find render setings MT_TEXTURE_ALPHA_LOGO");
        return 0;
    }
    LayOutQuad();
    return 1;
}

void CLogoPlayer::LayOutQuad()
{
    float w = 0.0f, h = 0.0f, u = 1.0f, v = 1.0f;
    // There may be no image here, after the last one or when SetImageCount set a count without
    // files; the quad then collapses to 0 x 0.
    if (mCurrent < static_cast<int>(mImages.size()))
    {
        const SImage& image = mImages[mCurrent];
        w = static_cast<float>(image.width);
        h = static_cast<float>(image.height);
        u = image.u;
        v = image.v;
        // One factor for both sides keeps the shape, and the 1.0 stops small images from growing.
        // An image of 2560 x 960 gets min(1, 0.5, 1) = 0.5 and shows at 1280 x 480.
        const float k =
            std::min({1.0f, w > 0.0f ? kMaxLogoWidth / w : 1.0f, h > 0.0f ? kMaxLogoHeight / h : 1.0f});
        w *= k;
        h *= k;
    }
    // Triangle strip order, centred on the origin in the XZ plane. The texture's v runs downwards,
    // so the lower z edge gets v and the upper one 0.
    mQuad[0] = {-w / 2, 0.0f, -h / 2, mVertexColor, 0.0f, v};
    mQuad[1] = {w / 2, 0.0f, -h / 2, mVertexColor, u, v};
    mQuad[2] = {-w / 2, 0.0f, h / 2, mVertexColor, 0.0f, 0.0f};
    mQuad[3] = {w / 2, 0.0f, h / 2, mVertexColor, u, 0.0f};
}

bool CLogoPlayer::Tick(float dt, bool pollInput)
{
    if (Done())
        return false;
    if (pollInput && mInput)
        mInput->Update();
    // A click jumps to the start of the fade-out at full alpha. A logo already fading out is left
    // alone, or each click would start its fade again.
    if (mInput && mInput->IsButton(0, 1) && mSkip && mPhase != -1)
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
            // Squaring makes the fade start slowly: halfway through, the alpha is 0.25. The
            // fade-out mirrors this and is still at 0.75 halfway.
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
            // The next image may differ in size, so the quad is laid out again before it is drawn.
            LayOutQuad();
        }
        else
        {
            float k = mTimeMinus > 0.0f ? mTime / mTimeMinus : 1.0f;
            mAlpha = 1.0f - k * k;
        }
    }
    // Checked again because the fade-out above may just have ended the last image.
    if (Done())
        return false;
    // The alpha goes into the top byte over white: 0.5 gives 127, so the colour is 0x7FFFFFFF.
    mVertexColor = (static_cast<unsigned>(mAlpha * 254.0f) << 24) | 0x00FFFFFFu;
    for (SVertex& vertex : mQuad)
        vertex.color = mVertexColor;
    return true;
}

void CLogoPlayer::DrawQuad()
{
    mRender->SetTransform3DWorld2D(qelmath::Mat4<float>::Identity(), 0);
    mRender->SetMaterial(D3DMATERIAL9{});
    mRender->BindDeclaration(mDeclaration);
    mRender->BindRenderSeting(mSeting, 1, 0, 1);
    mRender->BindTexture(0, mImages[mCurrent].texture);
    mRender->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, mQuad, sizeof(SVertex));
}

int CLogoPlayer::Draw(int inFrame)
{
    if (Done())
        return 0;
    // Nothing can be drawn, but the sequence is not over, so the answer stays 1.
    if (!mRender || mCurrent >= static_cast<int>(mImages.size()))
        return 1;
    if (inFrame)
    {
        DrawQuad();
        return 1;
    }
    if (mRender->TestCooperativeLevel() < 0 || mRender->Clear() < 0 || mRender->Begin() < 0)
        return 1;
    DrawQuad();
    mRender->End();
    return 1;
}
