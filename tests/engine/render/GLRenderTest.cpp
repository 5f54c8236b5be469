// The OpenGL device under SDL's offscreen driver: real pixels from real draws.

#include "engine/platform/WindowSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace qelcore;
using merrow::test::Grab;
using merrow::test::Params;
using merrow::test::SPixels;
using Mat4f = qelmath::Mat4<float>;
using Vec3f = qelmath::Vec3<float>;

namespace
{
// A camera as the game places it, built here from first principles: left-handed look-at and an
// orthographic projection onto OpenGL clip space.
Mat4f LookAt(Vec3f eye, Vec3f dir, Vec3f up)
{
    Vec3f f = dir.Normalized();
    Vec3f r = up.Cross(f).Normalized();
    Vec3f t = f.Cross(r);
    Mat4f v = Mat4f::Identity();
    const Vec3f axes[3] = {r, t, f};
    for (int j = 0; j < 3; ++j)
    {
        v.m[0][j] = axes[j].x;
        v.m[1][j] = axes[j].y;
        v.m[2][j] = axes[j].z;
        v.m[3][j] = -axes[j].Dot(eye);
    }
    return v;
}

Mat4f Ortho(float w, float h, float n, float f)
{
    Mat4f p = Mat4f::Identity();
    p.m[0][0] = 2 / w;
    p.m[1][1] = 2 / h;
    p.m[2][2] = 2 / (f - n);
    p.m[3][2] = -(f + n) / (f - n);
    return p;
}

void ExpectColour(const SPixels& px, int x, int y, std::vector<int> rgb, int tolerance = 8)
{
    auto got = px.At(x, y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], rgb[i], tolerance)
            << "pixel (" << x << ", " << y << ") is " << got[0] << " " << got[1] << " " << got[2];
}

bool Lit(const SPixels& px, int x, int y)
{
    auto c = px.At(x, y);
    return c[0] + c[1] + c[2] > 0;
}

class GLRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        window = merrow::test::SharedGLWindow(why);
        if (!window)
            GTEST_SKIP() << "SDL's offscreen driver gives no OpenGL 3.3 context here (" << why
                         << "); the OpenGL tests are skipped, the null-device tests still run.";
        Start(256, 192);
    }

    // A back buffer of w x h showing a 2D area of the same size: one world unit per pixel.
    void Start(int w, int h, int antialiasing = 0)
    {
        rs = std::make_unique<CRenderSystem>(ERenderDevice::OpenGL);
        ASSERT_GE(rs->InitOnSdlWindow(window, Params(w, h, 0, antialiasing)), 0);
        Area(static_cast<float>(w), static_cast<float>(h));
    }
    void Area(float w, float h)
    {
        rs->Set2DSizeInfo(w, h);
        rs->Set2DOrthoInfo(w, h);
        rs->UpdateWideKoef();
        ASSERT_GE(rs->Begin(), 0);
        ASSERT_GE(rs->Clear(), 0);
        rs->SetZEnable(0);
    }
    void Load(CMesh& mesh, const wchar_t* name) { ASSERT_GE(rs->LoadMesh(L"quad.QELM", mesh, name), 0); }

    SDL_Window* window = nullptr;
    qelfile::CFileSystem files{merrow::test::RenderFixtures()};
    std::unique_ptr<CRenderSystem> rs;
};
} // namespace

TEST_F(GLRender, TexturedQuadLandsOnTheExpectedPixels)
{
    CMesh quad;
    Load(quad, L"Quad");
    rs->SetTransform3DWorld2D(Mat4f::Identity());
    rs->RenderMesh(quad);

    // x -50..50, z 50..-50 on a 256 x 192 area: pixels 78..177 across, 46..145 down; the texture's
    // top-left texel (red) at the top-left.
    SPixels px = Grab(*rs);
    ASSERT_EQ(px.width, 256);
    ASSERT_EQ(px.height, 192);
    ExpectColour(px, 103, 71, {255, 0, 0});
    ExpectColour(px, 153, 71, {0, 255, 0});
    ExpectColour(px, 103, 121, {0, 0, 255});
    ExpectColour(px, 153, 121, {255, 255, 255});
    EXPECT_TRUE(Lit(px, 78, 96) && Lit(px, 177, 96) && Lit(px, 128, 46) && Lit(px, 128, 145));
    EXPECT_FALSE(Lit(px, 77, 96) || Lit(px, 178, 96) || Lit(px, 128, 45) || Lit(px, 128, 146));

    // The capture is what was read back; presenting does not disturb the back buffer.
    merrow::test::TempDir tmp;
    std::string png = (tmp / "frame.png").string();
    ASSERT_TRUE(rs->SaveFrameCapture(png));
    auto bytes = qelcore::platform::ReadFileBytes(png);
    ASSERT_TRUE(bytes);
    SImage image;
    std::string error;
    ASSERT_TRUE(DecodeImage(bytes->data(), bytes->size(), image, error)) << error;
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.bgra[(71 * 256 + 103) * 4 + 2], px.At(103, 71)[0]);
    EXPECT_GE(rs->End(), 0);
}

TEST_F(GLRender, TheFixed2DTransformAndTheGameCameraAgreeOnThePlaneYZero)
{
    struct SCase
    {
        int bw, bh;                                                    // back buffer
        float w, h;                                                    // 2D area
        int quadPixels;                                                // the 100-unit quad's width on screen
    } cases[] = {{256, 192, 256, 192, 100}, {320, 180, 256, 192, 94}}; // kx = 4/3: 320 px for 341 units
    for (const auto& c : cases)
    {
        Start(c.bw, c.bh);
        Area(c.w, c.h);
        CMesh quad;
        Load(quad, L"QuadColour");
        Mat4f world = Mat4f::Translation({30, 0, 20});
        rs->SetTransform3DWorld2D(world);
        rs->RenderMesh(quad);
        SPixels twoD = Grab(*rs);

        rs->Clear();
        rs->SetTransform(D3DTS_VIEW, LookAt({0, 1010, 0}, {0, -1, 0}, {0, 0, 1}));
        rs->SetTransform(D3DTS_PROJECTION,
                         Ortho(c.w * rs->GetWideKoefX(), c.h * rs->GetWideKoefY(), 0.1f, 1110.0f));
        rs->SetTransform(D3DTS_WORLD, world);
        rs->RenderMesh(quad);
        SPixels camera = Grab(*rs);

        EXPECT_TRUE(twoD.rgba == camera.rgba) << c.bw << "x" << c.bh;
        if (c.bw == 256) // vertex colours: red at the top-left corner (-20, 70), blue at the bottom-left
        {
            ExpectColour(twoD, 109, 27, {250, 3, 0}, 12);
            ExpectColour(twoD, 109, 124, {0, 3, 250}, 12);
        }
        int lit = 0;
        for (int x = 0; x < twoD.width; ++x)
            lit += Lit(twoD, x, twoD.height / 2 - 20 * c.bh / 192) ? 1 : 0;
        EXPECT_NEAR(lit, c.quadPixels, 1) << c.bw << "x" << c.bh;
    }
}

TEST_F(GLRender, ADepthOnlyMaskCutsLaterDepthTestedDrawsBehindIt)
{
    CMesh mask, colour;
    Load(mask, L"Mask"); // left half opaque, right half transparent
    Load(colour, L"QuadColour");
    rs->SetZEnable(1);
    rs->SetTransform3DWorld2D(Mat4f::Translation({0, 10, 0}));
    SMeshDrawOptions o;
    o.mode = EDrawMode::DepthOnly;
    rs->RenderMeshWith(mask, o);
    EXPECT_FALSE(Lit(Grab(*rs), 98, 96)) << "a mask writes no colour";

    // Farther than the mask and reaching 30 units above it.
    rs->SetTransform3DWorld2D(Mat4f::Translation({0, 0, 30}));
    rs->RenderMesh(colour);
    SPixels px = Grab(*rs);
    EXPECT_FALSE(Lit(px, 98, 96)) << "behind the opaque half";
    EXPECT_TRUE(Lit(px, 158, 96)) << "behind the transparent half";
    EXPECT_TRUE(Lit(px, 98, 30)) << "above the mask";

    // Nearer than the mask, a draw is not cut.
    rs->SetTransform3DWorld2D(Mat4f::Translation({0, 20, 30}));
    rs->RenderMesh(colour);
    EXPECT_TRUE(Lit(Grab(*rs), 98, 96));
}

TEST_F(GLRender, AdditiveOverlayBrightensAndClampsPerChannel)
{
    CMesh quad;
    Load(quad, L"Quad");
    D3DMATERIAL9 m = quad.GetD3DMaterial(0);
    m.Diffuse = {0.25f, 0.25f, 0.25f, 1.0f};
    quad.SetD3DMaterial(0, m);
    rs->SetTransform3DWorld2D(Mat4f::Identity());
    rs->RenderMesh(quad);
    ExpectColour(Grab(*rs), 103, 71, {64, 0, 0}); // red texel x 0.25

    SMeshDrawOptions o;
    o.mode = EDrawMode::Overlay;
    rs->RenderMeshWith(quad, o);
    ExpectColour(Grab(*rs), 103, 71, {128, 0, 0});
    o.overlayAlpha = 3.0f; // beyond 1: brighter still, up to full
    rs->RenderMeshWith(quad, o);
    SPixels px = Grab(*rs);
    ExpectColour(px, 103, 71, {255, 0, 0});
    ExpectColour(px, 153, 121, {255, 255, 255}); // white texel: 0.25 + 0.25 + 0.75
    ExpectColour(px, 20, 20, {0, 0, 0}, 0);
}

TEST_F(GLRender, TextureTransformScrollsCoordinatesWithTheGamesConvention)
{
    CMesh quad;
    Load(quad, L"Quad");
    quad.SetAllTextureClamp(false);
    quad.SetAllSmooth(false);
    Mat4f scroll = Mat4f::Identity();
    scroll.m[2][0] = 0.5f; // two coordinates: translation in the third row
    rs->SetTransform(D3DTS_TEXTURE0, scroll);
    rs->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    rs->SetTransform3DWorld2D(Mat4f::Identity());
    rs->RenderMesh(quad);
    SPixels px = Grab(*rs);
    ExpectColour(px, 103, 71, {0, 255, 0}); // u + 0.5: the right texel on the left
    ExpectColour(px, 153, 71, {255, 0, 0}); // and wrapped round

    rs->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    rs->RenderMesh(quad);
    ExpectColour(Grab(*rs), 103, 71, {255, 0, 0});
}

TEST_F(GLRender, StageOneMapsCameraSpacePositionsThroughItsTextureMatrix)
{
    // Light shafts lay a second texture over a mesh from where each pixel is in camera space. The
    // quad's texture (red, green / blue, white) on both stages; stage 1 mirrored left to right by
    // u = 0.5 - x / 100, written so that the camera-space depth (1010 on the 2D path at y = 0) takes
    // part: u = -x / 100 + depth / 1010 - 0.5, v = 0.5 - z / 100.
    ASSERT_GE(rs->GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 0), 0);
    CMesh quad;
    Load(quad, L"Quad");
    quad.SetAllSmooth(false);
    CTexture dust;
    ASSERT_GE(rs->LoadTexture(L"quad_tex.png", dust), 0);
    Mat4f m = Mat4f::Identity();
    m.m[0][0] = -0.01f;
    m.m[1][1] = -0.01f;
    m.m[2][0] = 1.0f / 1010.0f;
    m.m[2][2] = 0.0f;
    m.m[3][0] = -0.5f;
    m.m[3][1] = 0.5f;
    rs->SetTransform(D3DTS_TEXTURE1, m);
    rs->BindTexture(1, dust);
    rs->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    rs->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    rs->SetTransform3DWorld2D(Mat4f::Identity());
    rs->BindRenderSeting(rs->GetRenderSetingID(L"MT_LUCHI_PIL"));
    rs->RenderMeshEx(quad, 0, 1, 1, 1, 1);
    SPixels px = Grab(*rs);
    ExpectColour(px, 103, 71, {0, 0, 0});    // red x green
    ExpectColour(px, 153, 71, {0, 0, 0});    // green x red
    ExpectColour(px, 103, 121, {0, 0, 255}); // blue x white
    ExpectColour(px, 153, 121, {0, 0, 255}); // white x blue

    // Back to the uv set without a transform: each texel meets itself.
    rs->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    rs->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    ASSERT_GE(rs->Clear(), 0);
    rs->RenderMeshEx(quad, 0, 1, 1, 1, 1);
    px = Grab(*rs);
    ExpectColour(px, 103, 71, {255, 0, 0}, 16); // bilinear on both stages
    ExpectColour(px, 153, 121, {255, 255, 255}, 16);
}

TEST_F(GLRender, ReInitKeepsResourcesAndUnsupportedAntialiasingFallsBack)
{
    CMesh quad;
    Load(quad, L"Quad");
    Start(256, 192, 64); // no device offers 64 samples: drawn without
    CMesh again;
    Load(again, L"Quad");
    ASSERT_GE(rs->ReInitOnSdlWindow(window, Params(128, 96, 0, 4)), 0);
    Area(128, 96);
    rs->SetTransform3DWorld2D(Mat4f::Identity());
    rs->RenderMesh(again);
    SPixels px = Grab(*rs);
    ASSERT_EQ(px.width, 128);
    ExpectColour(px, 39, 23, {255, 0, 0}, 12); // top-left quadrant, now at 64 - 25, 48 - 25
    EXPECT_FALSE(Lit(px, 5, 5));
    EXPECT_GE(rs->End(), 0);
}

TEST_F(GLRender, OnTheWindowSystemFullScreenKeepsTheGamesSizeAndAClosedWindowLeavesItInert)
{
    CWindowSystem windows;
    ASSERT_GE(windows.Init(L"render", L"render", 0, 160, 120, 0, nullptr, nullptr), 0);
    auto sys = std::make_unique<CRenderSystem>(ERenderDevice::OpenGL);
    ASSERT_GE(sys->Init(windows.GetHandle(), Params(160, 120)), 0);
    CMesh quad;
    ASSERT_GE(sys->LoadMesh(L"quad.QELM", quad, L"Quad"), 0);

    // Desktop full screen: still drawn at the game's size, stretched only by the final blit.
    ASSERT_GE(windows.ReInit(200, 150, 1, 1, windows.GetHandle()), 0);
    ASSERT_GE(sys->ReInit(windows.GetHandle(), Params(200, 150, 1), 1), 0);
    EXPECT_TRUE(sys->IsFullScreen());
    sys->Set2DSizeInfo(200, 150);
    sys->Set2DOrthoInfo(200, 150);
    sys->SetDesktopSize(200, 150);
    sys->UpdateWideKoef();
    ASSERT_GE(sys->Begin(), 0);
    sys->Clear();
    sys->SetTransform3DWorld2D(Mat4f::Identity());
    sys->RenderMesh(quad);
    SPixels px = Grab(*sys);
    EXPECT_EQ(px.width, 200);
    EXPECT_EQ(px.height, 150);
    EXPECT_TRUE(Lit(px, 100, 75));
    EXPECT_GE(sys->End(), 0);

    windows.DestroyWnd(); // the game closes its window before it releases the render system
    EXPECT_LT(sys->Begin(), 0);
    sys->RenderMesh(quad);
    EXPECT_LT(sys->End(), 0);
    quad.UnLoad(0x3);
    sys->Release();
    EXPECT_LT(quad.GetTexture(0, 0).Load(), 0);
}
