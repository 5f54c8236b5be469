// Particles on the OpenGL device under SDL's offscreen driver: the pixels a live effect leaves.

#include "engine/particles/ParticleEffect.h"
#include "tests/engine/particles/ParticlesTestSupport.h"

#include <SDL2/SDL.h>

using ParticleEngine::CParticleEffect;

namespace
{
// A hidden window with an OpenGL 3.3 core context; null (with the reason) when there is none here.
SDL_Window* GLWindow(std::string& why)
{
    static SDL_Window* window = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            failure = SDL_GetError();
        else
        {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            window = SDL_CreateWindow("particles", 0, 0, 256, 192, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window)
                failure = SDL_GetError();
        }
    }
    why = failure;
    return window;
}

std::vector<int> Pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y)
{
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}
} // namespace

TEST(ParticleGL, LiveEffectDrawsItsTexturedQuadOnScreen)
{
    std::string why;
    SDL_Window* window = GLWindow(why);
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
    ASSERT_EQ(e.GetCountParticle(), 1);

    for (float alpha : {1.0f, 0.5f})
    {
        ASSERT_GE(rs.Begin(), 0);
        ASSERT_GE(rs.Clear(), 0);
        rs.SetZEnable(0);
        e.SetAlpha(alpha);
        e.Render();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(rs.ReadPixels(rgba, w, h));
        ASSERT_EQ(w, 256);
        int full = static_cast<int>(255 * alpha + 0.5f);
        struct
        {
            int x, y;
            std::vector<int> rgb;
        } expected[] = {{103, 71, {full, 0, 0}},
                        {153, 71, {0, full, 0}},
                        {103, 121, {0, 0, full}},
                        {153, 121, {full, full, full}},
                        {60, 96, {0, 0, 0}}};
        for (const auto& x : expected)
        {
            auto got = Pixel(rgba, w, x.x, x.y);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], x.rgb[i], 8) << "alpha " << alpha << " pixel " << x.x << "," << x.y;
        }
        ASSERT_GE(rs.End(), 0);
    }
}
