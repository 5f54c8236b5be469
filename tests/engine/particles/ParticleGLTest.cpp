// Particles on the OpenGL device under SDL's offscreen driver: the pixels a live effect leaves.

#include "engine/particles/ParticleEffect.h"
#include "tests/engine/particles/ParticlesTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <SDL2/SDL.h>

using ParticleEngine::CParticleEffect;

// Draws one particle through the real OpenGL device and compares pixels read back from the frame.
// The test builds its own core, because the device must be a real one, then loads the render
// settings and emitter templates before the effect that uses them. It skips where no window or
// context can be had, so a pass there proves nothing about drawing.
TEST(ParticleGL, LiveEffectDrawsItsTexturedQuadOnScreen)
{
    std::string why;
    SDL_Window* window = merrow::test::SharedGLWindow(why);
    if (!window)
        GTEST_SKIP() << "no OpenGL window here (" << why << ")";
    qelgame::SCoreOptions options = merrow::test::ParticleCoreOptions();
    options.nullRenderDevice = false;
    qelgame::CGameCore core(options);
    core.GetFileSystem()->SetRoot(std::string(MERROW_FIXTURES) + "/particles");
    qelcore::CRenderSystem& rs = *core.GetRender();
    qelcore::SDevInitParams p{};
    p.first = 1;
    p.width = 256;
    p.height = 192;
    p.format = 22;
    if (rs.InitOnSdlWindow(window, p) < 0)
        GTEST_SKIP() << "no OpenGL 3.3 core context here";
    // One world unit per pixel.
    rs.Set2DSizeInfo(256, 192);
    rs.Set2DOrthoInfo(256, 192);
    rs.UpdateWideKoef();
    ASSERT_GE(rs.GetRenderSetingsManager()->LoadSetingsFromXml(L"Setings.xml"), 0);
    ASSERT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"));

    // One still particle 100 wide at the origin: x -50..50, z 50..-50, pixels 78..177 across and
    // 46..145 down; the texture's quadrants red, green over blue, white.
    CParticleEffect e(&core);
    ASSERT_TRUE(e.LoadEffect(L"Data\\Particles\\Big", 0, nullptr, 11));
    e.SetRender2D(1);
    e.Update(0.125f, nullptr);
    // The samples below assume a single quad; a second particle would blend over the first and
    // change the half-alpha colours.
    ASSERT_EQ(e.GetCountParticle(), 1);

    for (float alpha : {1.0f, 0.5f})
    {
        ASSERT_GE(rs.Begin(), 0);
        // Each pass starts from black, so the half-alpha quad does not blend over the opaque one.
        ASSERT_GE(rs.Clear(), 0);
        rs.SetZEnable(0);
        e.SetAlpha(alpha);
        e.Render();
        merrow::test::SPixels px;
        ASSERT_TRUE(rs.ReadPixels(px.rgba, px.width, px.height));
        ASSERT_EQ(px.width, 256);
        // Adding 0.5 rounds to nearest: alpha 1 gives 255, alpha 0.5 gives 128.
        int full = static_cast<int>(255 * alpha + 0.5f);
        struct
        {
            int x, y;
            // The first four points lie near the quadrant centres, 25 or 75 pixels in from the
            // quad's left and top edges; x 60 is left of the quad and must stay black.
            std::vector<int> rgb;
        } expected[] = {{103, 71, {full, 0, 0}},
                        {153, 71, {0, full, 0}},
                        {103, 121, {0, 0, full}},
                        {153, 121, {full, full, full}},
                        {60, 96, {0, 0, 0}}};
        for (const auto& x : expected)
        {
            auto got = px.At(x.x, x.y);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], x.rgb[i], 8) << "alpha " << alpha << " pixel " << x.x << "," << x.y;
        }
        ASSERT_GE(rs.End(), 0);
    }
}
