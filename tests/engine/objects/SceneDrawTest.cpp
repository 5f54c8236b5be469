// A small scene drawn for real: a window under SDL's offscreen driver, the OpenGL device, static
// models drawn plainly, as an additive overlay, as a depth mask and in 2D with object alpha, a pick
// under the cursor and the cursor on top; the frame is saved as PNG and its pixels checked.

#include "engine/base/AtomicFile.h"
#include "engine/objects/Camera.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/ImageCodec.h"
#include "tests/engine/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using qelgame::CStaticObject3D;
using V = qelmath::Vec3<float>;

namespace
{
struct SPng
{
    qelcore::SImage image;
    // (r, g, b) of a pixel, top-left origin.
    std::vector<int> At(int x, int y) const
    {
        // Pixels lie four bytes each, blue first and rows from the top without padding, so the
        // bytes are read backwards to give (r, g, b). x and y must be inside the image.
        const std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return {p[2], p[1], p[0]};
    }
};

// The tolerance of 8 per channel leaves room for rounding in blending and for driver differences:
// an expected 192 accepts 184 to 200.
void ExpectColour(const SPng& png, int x, int y, std::vector<int> rgb, const char* what)
{
    auto got = png.At(x, y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], rgb[i], 8)
            << what << ": pixel (" << x << ", " << y << ") is " << got[0] << " " << got[1] << " " << got[2];
}
} // namespace

TEST(SceneDraw, StaticModelsMaskOverlayPickAndCursorLandOnTheirPixels)
{
    merrow::test::CLogCapture log;
    // false asks for the real render device, since pixels are read back later; the sound driver
    // stays the null one.
    qelgame::CGameCore core(merrow::test::TestCoreOptions(false));
    core.GetFileSystem()->SetRoot(merrow::test::ObjectFixtures());
    qelcore::CWindowSystem& window = *core.GetWindow();
    // The window comes first because both the input and the render system are initialised with its
    // handle.
    ASSERT_GE(window.Init(L"objects", L"objects", 0, 256, 192, 0, nullptr, nullptr), 0);
    core.GetInput()->Init(window.GetHandle());
    qelcore::CRenderSystem* rs = core.GetRender();
    if (rs->Init(window.GetHandle(), merrow::test::Params(256, 192)) < 0)
        GTEST_SKIP() << "no OpenGL 3.3 context under SDL's offscreen driver here";
    rs->Set2DSizeInfo(256, 192);
    rs->Set2DOrthoInfo(256, 192);
    rs->UpdateWideKoef();

    qelgame::CCamera camera(&core);
    // The view spans 256 x 192 world units on a back buffer of the same size, so one unit is one
    // pixel. The pixel positions checked at the end depend on this.
    camera.SetFovX(256);
    camera.SetFovY(192);
    camera.SetWideKoef(rs->GetWideKoefX(), rs->GetWideKoefY());
    camera.Update(0, 0);
    rs->SetTransform(D3DTS_VIEW, camera.GetViewMatrix());
    rs->SetTransform(D3DTS_PROJECTION, camera.GetProjectionMatrix(1));

    // The references below pick the models by index, so this order and theirs must change
    // together.
    const wchar_t* names[] = {L"Back", L"Grey", L"Green", L"Mask", L"White"};
    std::vector<std::unique_ptr<CStaticObject3D>> models;
    for (const wchar_t* name : names)
    {
        models.push_back(std::make_unique<CStaticObject3D>(&core));
        ASSERT_TRUE(models.back()->LoadModel(L"scene.QELM", name, 8, nullptr));
    }
    CStaticObject3D &back = *models[0], &grey = *models[1], &green = *models[2], &mask = *models[3],
                    &white = *models[4];
    qelgame::CTriangleObject3D greyHit(&core);
    ASSERT_TRUE(greyHit.LoadModel(L"scene.QELT", L"T_Grey", 8, nullptr));
    qelgame::CMouseCursor cursor(&core);
    ASSERT_GE(cursor.Load(L"Cursors.xml"), 0);

    // The cursor over the grey square's centre picks it at its height; a point on the green does not.
    cursor.SetPosition2D({48, 96}, 1);
    // Pixel (48, 96) is world x = 48 - 128 = -80 and z = 96 - 96 = 0, the inverse of the mapping
    // used for the pixel checks.
    EXPECT_EQ(cursor.GetPosition3D(1), (V{-80, 0, 0}));
    float h = 0;
    EXPECT_TRUE(greyHit.PickOrthoPointY(cursor.GetPosition3D(1), h));
    EXPECT_FLOAT_EQ(h, 10.0f);
    EXPECT_FALSE(greyHit.PickOrthoPointY({40, 0, 0}, h));

    ASSERT_GE(rs->Begin(), 0);
    ASSERT_GE(rs->Clear(), 0);
    rs->SetZEnable(1);
    // The order of the draws matters from here on: the overlay needs the grey under it, the mask
    // must have written its depth before the green comes, and the blended white and the cursor
    // need the finished picture behind them.
    back.Render();
    grey.Render();
    // The overlay has the same depth as the grey just drawn, so it shows only if equal depth
    // passes the test. It adds half of 128 to 128, giving 192.
    grey.RenderAsOverlay(0.5f);
    // Writes depth but no colour: the green drawn next is rejected behind the opaque texels, and
    // the backdrop stays visible there.
    mask.RenderTruncateTexture();
    green.Render();
    white.SetRender2D(1);
    white.SetAlpha(0.5f);
    white.Render();
    cursor.SetCursor(L"cur_def", 1);
    // A step of zero time keeps the animation on its first frame, which the red pixel below
    // expects.
    cursor.Update(0);
    cursor.Render();
    EXPECT_TRUE(rs->GetZTest()) << "the cursor gives the depth state back";
    rs->SetZEnable(0);

    merrow::test::TempDir tmp;
    const std::string path = (tmp / "frame.png").string();
    ASSERT_TRUE(rs->SaveFrameCapture(path));
    ASSERT_GE(rs->End(), 0);
    auto bytes = qelcore::platform::ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    SPng png;
    std::string error;
    ASSERT_TRUE(qelcore::DecodeImage(bytes->data(), bytes->size(), png.image, error)) << error;
    ASSERT_EQ(png.image.width, 256);
    ASSERT_EQ(png.image.height, 192);

    // World (x, z) is pixel (x + 128, 96 - z).
    ExpectColour(png, 5, 5, {0, 0, 64}, "the backdrop");
    ExpectColour(png, 35, 85, {192, 192, 192}, "grey 128 plus half of it added");
    // Pixels (120, 90) and (170, 90) are world (-8, 6) and (42, 6), both inside the green square,
    // so only the mask can make them differ.
    ExpectColour(png, 120, 90, {0, 0, 64}, "green cut by the opaque half of the mask");
    ExpectColour(png, 170, 90, {0, 255, 0}, "green where the mask is transparent");
    // Half of 255 over (0, 0, 64) gives about 128 in red and green, and 128 + 32 = 160 in blue.
    ExpectColour(png, 220, 90, {128, 128, 160}, "white at half alpha in 2D over the backdrop");
    // The hotspot is at (48, 96), so this pixel is three right and three down from it, while the
    // next two lie just outside its left and top edges.
    ExpectColour(png, 51, 99, {255, 0, 0}, "the cursor's first frame, hotspot at its top-left");
    ExpectColour(png, 46, 99, {192, 192, 192}, "left of the cursor");
    ExpectColour(png, 51, 94, {192, 192, 192}, "above the cursor");
}
