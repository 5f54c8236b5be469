/*
 * Checks that a pixel of the 2D area and the world point computed for it end up on the same back
 * buffer pixel. Each point goes through OrthoScreenToWorld onto the plane y = 0, then through the
 * view and projection matrices to clip space, and the result is compared with a position worked
 * out from the wide factors alone. The setters run first and Update follows before the matrices
 * are read.
 */
#include "engine/objects/Camera.h"

#include <gtest/gtest.h>

using qelgame::CCamera;
using M = qelmath::Mat4<float>;
using V = qelmath::Vec3<float>;
using V2 = qelmath::Vec2<float>;

namespace
{
struct SOutput
{
    const char* what;
    float w, h;   // the 2D area
    float kx, ky; // wide factors of the output
    float bw, bh; // back buffer
};

// The game's camera set-up.
void SetUpLikeTheGame(CCamera& camera, const SOutput& out)
{
    camera.SetProjectionType(0);
    // The field of view is given as the width and height of the area, one world unit per pixel,
    // not as an angle.
    camera.SetFovX(out.w);
    camera.SetFovY(out.h);
    camera.SetWideKoef(out.kx, out.ky);
    camera.SetFar(1110);
    camera.SetNear(0.1f);
    camera.SetPosition({0, 1010, 0});
    // Looking straight down from y = 1010 with these planes, the view covers y from 1009.9 down to
    // -100, so y = 0 lies inside it.
    camera.SetDirection({0, -1, 0});
    camera.SetUp({0, 0, 1});
    camera.Update(0, 0);
}

qelmath::Vec4<float> ToClip(const CCamera& camera, const V& world)
{
    M vp = camera.GetViewMatrix() * camera.GetProjectionMatrix(1);
    return vp.Transform({world.x, world.y, world.z, 1});
}
} // namespace

TEST(Camera, PlaneYZeroLandsOnThePixelsOfThe2DArea)
{
    const SOutput outputs[] = {
        {"4:3 area on a 4:3 window", 1024, 768, 1, 1, 1280, 960},
        {"4:3 area widened to 16:9", 1024, 768, 16.0f / 9 * 768 / 1024, 1, 1280, 720},
        {"16:9 area on a 16:9 screen", 1366, 768, 1, 1, 1366, 768},
        {"4:3 area heightened to 5:4", 1024, 768, 1, 1024 / (1.25f * 768), 1280, 1024},
    };
    for (const SOutput& out : outputs)
    {
        SCOPED_TRACE(out.what);
        CCamera camera(nullptr);
        SetUpLikeTheGame(camera, out);
        const V2 points[] = {{0, 0}, {out.w, out.h}, {out.w / 2, out.h / 2}, {100, 700}, {out.w - 3, 12}};
        for (const V2& p : points)
        {
            V world = camera.OrthoScreenToWorld(out.w, out.h, p, 1);
            EXPECT_FLOAT_EQ(world.y, 0);
            EXPECT_NEAR(world.x, p.x - out.w / 2, 1e-3f);
            EXPECT_NEAR(world.z, out.h / 2 - p.y, 1e-3f);

            // The 2D area sits centred in the visible area (kx W) x (ky H) that fills the back buffer.
            const float kw = out.bw / (out.kx * out.w), kh = out.bh / (out.ky * out.h);
            // For the 16:9 window kx is 4/3, so the visible width is 1365.33 and kw is 0.9375.
            // Pixel x = 0 then lands at 170.67 * 0.9375 = 160, the width of the side strip.
            const float px = (p.x + (out.kx - 1) * out.w / 2) * kw;
            const float py = (p.y + (out.ky - 1) * out.h / 2) * kh;

            qelmath::Vec4<float> clip = ToClip(camera, world);
            EXPECT_FLOAT_EQ(clip.w, 1);
            EXPECT_NEAR((clip.x + 1) / 2 * out.bw, px, 0.01f);
            // Clip y grows upwards and pixel y downwards, hence the flip.
            EXPECT_NEAR((1 - clip.y) / 2 * out.bh, py, 0.01f);
            EXPECT_GT(clip.z, -1);
            EXPECT_LT(clip.z, 1);

            // The in-place form uses the camera's own area.
            V2 inPlace = p;
            // The world z comes back in the y member, since a 2D vector has no z.
            camera.OrthoScreenToWorld(inPlace, 1);
            EXPECT_FLOAT_EQ(inPlace.x, world.x);
            EXPECT_FLOAT_EQ(inPlace.y, world.z);
        }
    }
}

TEST(Camera, LargerYIsNearerAndTheDepthRangeSpansNearToFar)
{
    CCamera camera(nullptr);
    SetUpLikeTheGame(camera, {"", 1024, 768, 1, 1, 1024, 768});
    EXPECT_LT(ToClip(camera, {0, 100, 0}).z, ToClip(camera, {0, 0, 0}).z);
    EXPECT_NEAR(ToClip(camera, {0, 1010 - 0.1f, 0}).z, -1, 1e-4f);
    EXPECT_NEAR(ToClip(camera, {0, 1010 - 1110, 0}).z, 1, 1e-4f);

    // Values that give no projection keep the previous matrices.
    const M before = camera.GetProjectionMatrix(1);
    // A zero width and a far plane equal to the near one leave nothing to divide by in the
    // projection.
    camera.SetFovX(0);
    camera.SetFar(0.1f);
    camera.Update(0, 0);
    EXPECT_EQ(camera.GetProjectionMatrix(1), before);
}
