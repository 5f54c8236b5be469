// Alt+Enter from full screen to a window on the offscreen driver: the window must show the whole
// full-screen picture, scaled to its size, not the middle of it one pixel per unit.

#include "engine/math/Mat4.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/shell/AppSetting.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
struct SVertex
{
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

// A 24 x 24 quad of one colour, drawn in 2D with its outer corner at the 2D-area corner (sx, sz).
void DrawCorner(qelcore::CRenderSystem& rs, float halfW, float halfH, int sx, int sz, std::uint32_t colour)
{
    const float x0 = sx * halfW, x1 = sx * (halfW - 24.0f);
    const float z0 = sz * halfH, z1 = sz * (halfH - 24.0f);
    const SVertex quad[4] = {{x0, 0, z0, colour, 0, 0},
                             {x1, 0, z0, colour, 0, 0},
                             {x0, 0, z1, colour, 0, 0},
                             {x1, 0, z1, colour, 0, 0}};
    rs.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex));
}

TEST(WindowedPicture, AltEnterToAWindowShowsTheWholeFullScreenPictureScaled)
{
    // Made as a desktop-sized window first: the offscreen driver keeps a window's surface at the size
    // it was created with, and the windowed frame must fit in it.
    qelcore::CWindowSystem windows;
    if (windows.Init(L"alt-enter", L"alt-enter", 0, 1280, 1024, 0, nullptr, nullptr) < 0)
        GTEST_SKIP() << "no window on the offscreen driver";
    auto rs = std::make_unique<qelcore::CRenderSystem>(qelcore::ERenderDevice::OpenGL);
    if (rs->Init(windows.GetHandle(), merrow::test::Params(1280, 1024, 0)) < 0)
        GTEST_SKIP() << "no OpenGL 3.3 context on the offscreen driver";
    ASSERT_GE(windows.ReInit(1280, 1024, 1, 1, windows.GetHandle()), 0);
    ASSERT_GE(rs->ReInit(windows.GetHandle(), merrow::test::Params(1280, 1024, 1), 1), 0);

    // The desktop of the report; the offscreen driver's own is 1024 x 768.
    const int savedW = mDesktopWidth, savedH = mDesktopHeight;
    mDesktopWidth = 1280;
    mDesktopHeight = 1024;
    float fullW = 0, fullH = 0;
    Compute2DSize(fullW, fullH, merrow::test::Params(1280, 1024, 1));
    ASSERT_EQ(fullW, 1280.0f);
    ASSERT_EQ(fullH, 1024.0f);

    // Alt+Enter: the window and the device take the windowed size, the 2D area follows.
    const qelcore::SDevInitParams windowed = merrow::test::Params(1024, 819, 0);
    float w2d = 0, h2d = 0;
    Compute2DSize(w2d, h2d, windowed);
    ASSERT_GE(windows.ReInit(1024, 819, 0, 1, windows.GetHandle()), 0);
    ASSERT_GE(rs->ReInit(windows.GetHandle(), windowed, 1), 0);
    rs->Set2DSizeInfo(w2d, h2d);
    rs->Set2DOrthoInfo(w2d, h2d);
    rs->UpdateWideKoef();
    mDesktopWidth = savedW;
    mDesktopHeight = savedH;

    ASSERT_GE(rs->Clear(), 0);
    ASSERT_GE(rs->Begin(), 0);
    rs->SetZEnable(0);
    rs->SetTransform3DWorld2D(qelmath::Mat4<float>::Identity());
    rs->BindDeclaration(rs->GetDeclarationID(L"XYZDiffuseTex1"));
    rs->BindRenderSeting(0, 1, 0, 1);
    rs->BindTexture(0, qelcore::CTexture());
    // The corners of the full-screen picture: red top-left, green top-right, blue bottom-left,
    // white bottom-right.
    DrawCorner(*rs, fullW / 2, fullH / 2, -1, 1, 0xFFFF0000u);
    DrawCorner(*rs, fullW / 2, fullH / 2, 1, 1, 0xFF00FF00u);
    DrawCorner(*rs, fullW / 2, fullH / 2, -1, -1, 0xFF0000FFu);
    DrawCorner(*rs, fullW / 2, fullH / 2, 1, -1, 0xFFFFFFFFu);
    merrow::test::SPixels px = merrow::test::Grab(*rs);
    ASSERT_GE(rs->End(), 0);

    // What the window shows: its own size, each corner of the picture in its corner.
    ASSERT_EQ(px.width, 1024);
    ASSERT_EQ(px.height, 819);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(windows.GetSdlWindow(), &ww, &wh);
    EXPECT_EQ(ww, 1024);
    EXPECT_EQ(wh, 819);
    struct
    {
        int x, y;
        std::vector<int> rgb;
    } corners[] = {
        {3, 3, {255, 0, 0}}, {1020, 3, {0, 255, 0}}, {3, 815, {0, 0, 255}}, {1020, 815, {255, 255, 255}}};
    for (const auto& c : corners)
        EXPECT_EQ(px.At(c.x, c.y), c.rgb) << "corner at " << c.x << ", " << c.y;
    rs->Release();
}
} // namespace
