// CRenderSystem's text drawing: glyph quads laid out by the font, drawn through the fixed 2D
// transform from the atlas pages, which are uploaded here whenever the font has added glyphs.

#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ResourceContext.h"
#include "engine/render/font/FontAtlas.h"
#include "engine/render/font/TextLayout.h"

#include <vector>

namespace qelcore
{
namespace
{
using Mat4f = qelmath::Mat4<float>;

// The texture of an atlas page, kept by the page itself (SFontAtlasPage::gpu) so that it lives and
// dies with the page. A texture of an earlier device (the render system was released and started
// again) is made anew.
CTexture* PageTexture(CTextureManager& textures, const std::shared_ptr<SResourceContext>& ctx,
                      SFontAtlasPage& page, CFontAtlas& atlas, int index)
{
    auto* tex = static_cast<CTexture*>(page.gpu.get());
    if (tex && (tex->IsEmpty() || tex->Data()->ctx != ctx))
        tex = nullptr;
    bool sizeChanged = tex && (tex->GetWidth() != page.width || tex->GetHeight() != page.height);
    if (tex && !page.dirty && !sizeChanged)
        return tex;
    std::vector<std::uint8_t> bgra;
    atlas.CopyPageBGRA(index, bgra);
    if (tex && !sizeChanged)
    {
        D3DLOCKED_RECT locked = tex->Lock();
        if (locked.pBits)
        {
            std::copy(bgra.begin(), bgra.end(), static_cast<std::uint8_t*>(locked.pBits));
            tex->Unlock();
            page.dirty = false;
            return tex;
        }
    }
    auto made = std::make_shared<CTexture>();
    if (textures.CreateFromPixels(*made, page.width, page.height, bgra.data()) < 0)
        return nullptr;
    page.gpu = made;
    page.dirty = false;
    return made.get();
}
} // namespace

float CRenderSystem::GetPixelsPerUnitX() const
{
    float visible = mWidth2D * mKoefX;
    return visible > 0 ? static_cast<float>(mParams.width) / visible : 1.0f;
}

float CRenderSystem::GetPixelsPerUnitY() const
{
    float visible = mHeight2D * mKoefY;
    return visible > 0 ? static_cast<float>(mParams.height) / visible : 1.0f;
}

int CRenderSystem::Draw2DText2D(CFont& font, const qelmath::Rect2<float>& rect, int clip, const wchar_t* text,
                                int first, int count, int format)
{
    return Draw2DText2D(font, rect, clip, text, first, count, 0, 0xFFFFFFFFu, format);
}

int CRenderSystem::Draw2DText2D(CFont& font, const qelmath::Rect2<float>& rect, int clip, const wchar_t* text,
                                int first, int count, int mode, std::uint32_t colour, int format)
{
    if (!mDevice || !text)
        return E_FAIL;
    SFontLayout layout;
    if (!font.LayoutText(text, rect, clip, first, count, mode == 2 ? 1 : 0, colour, format, layout))
        return E_FAIL;
    if (layout.quads.empty() || !layout.atlas)
        return S_OK;

    // Back-buffer pixels to the world plane of the fixed 2D transform; the text transform acts on
    // (px, py, depth) first, so a form's matrix moves, scales and lifts its text.
    float visibleW = mOrthoWidth * mKoefX, visibleH = mOrthoHeight * mKoefY;
    float unitX = mParams.width > 0 ? visibleW / static_cast<float>(mParams.width) : 1.0f;
    float unitY = mParams.height > 0 ? visibleH / static_cast<float>(mParams.height) : 1.0f;
    auto toWorld = [&](float px, float py, float u, float v, std::uint32_t c)
    {
        qelmath::Vec3<float> p = mTextWorld.TransformPoint({px, py, 0.0f});
        return SVertex{p.x * unitX - visibleW * 0.5f, p.z, visibleH * 0.5f - p.y * unitY, c, u, v};
    };

    int savedDecl = mDeclaration, savedSeting = mBoundSeting;
    int savedSrc = mSrcOverride, savedDst = mDstOverride;
    CTexture savedTex = mBoundTexture[0];
    Mat4f savedWorld = mWorld;
    bool saved2D = m2D;

    SetTransform3DWorld2D(Mat4f::Identity());
    mDeclaration = 0; // XYZDiffuseTex1
    std::vector<SVertex> batch;
    int result = S_OK;
    std::size_t i = 0;
    while (i < layout.quads.size())
    {
        const SFontQuad& head = layout.quads[i];
        batch.clear();
        std::size_t j = i;
        for (; j < layout.quads.size() && layout.quads[j].page == head.page &&
               layout.quads[j].pass == head.pass;
             ++j)
        {
            const SFontQuad& q = layout.quads[j];
            SVertex a = toWorld(q.x0, q.y0, q.u0, q.v0, q.color),
                    b = toWorld(q.x1, q.y0, q.u1, q.v0, q.color);
            SVertex c = toWorld(q.x0, q.y1, q.u0, q.v1, q.color),
                    d = toWorld(q.x1, q.y1, q.u1, q.v1, q.color);
            batch.insert(batch.end(), {a, b, c, c, b, d});
        }
        i = j;
        if (head.page < 0 || head.page >= layout.atlas->GetPageCount())
            continue;
        CTexture* tex =
            PageTexture(mTextures, mCtx, layout.atlas->GetPage(head.page), *layout.atlas, head.page);
        if (!tex)
        {
            result = E_FAIL;
            continue;
        }
        BindRenderSeting(layout.renderSetings[static_cast<int>(head.pass)]);
        mBoundTexture[0] = *tex;
        if (DrawPrimitiveUP(4, static_cast<int>(batch.size() / 3), batch.data(), sizeof(SVertex)) < 0)
            result = E_FAIL;
    }

    mDeclaration = savedDecl;
    mBoundSeting = savedSeting;
    mSrcOverride = savedSrc;
    mDstOverride = savedDst;
    mBoundTexture[0] = savedTex;
    mWorld = savedWorld;
    m2D = saved2D;
    return result;
}
} // namespace qelcore
