// Clip pictures on the screen: the null device's records of the quad, and real pixels under SDL's
// offscreen OpenGL.

#include "engine/core/GameCore.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoObject3D.h"
#include "engine/video/VideoPlayer.h"
#include "engine/xml/TiXmlDocument.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/video/VideoTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using qelcore::CRenderSystem;
using qelcore::ERenderDevice;
using qelgame::CVideoObject3D;

namespace merrow::test
{
namespace
{
class VideoRenderTest : public VideoTest
{
protected:
    // A back buffer showing a 2D area of the same size: one world unit per pixel.
    static void Start(CRenderSystem& rs, SDL_Window* window, int w, int h)
    {
        // Without a window the system starts through Init, as the null device tests do; with one
        // it takes over the SDL window. Begin and Clear follow at once, so a test can draw as soon
        // as Start returns.
        ASSERT_GE(window ? rs.InitOnSdlWindow(window, Params(w, h)) : rs.Init(nullptr, Params(w, h)), 0);
        rs.Set2DSizeInfo(static_cast<float>(w), static_cast<float>(h));
        rs.Set2DOrthoInfo(static_cast<float>(w), static_cast<float>(h));
        rs.UpdateWideKoef();
        ASSERT_GE(rs.Begin(), 0);
        ASSERT_GE(rs.Clear(), 0);
    }

    // Turns the recorded raw bytes back into vertices. They are copied with memcpy because a byte
    // buffer promises neither the type nor the alignment of SVertex.
    static std::vector<qelcore::SVertex> Vertices(const qelcore::SDrawRecord& r)
    {
        std::vector<qelcore::SVertex> v(r.vertexBytes.size() / sizeof(qelcore::SVertex));
        std::memcpy(v.data(), r.vertexBytes.data(), v.size() * sizeof(qelcore::SVertex));
        return v;
    }

    qelvideo::CVideoPlayer mPlayer;
};
} // namespace

TEST_F(VideoRenderTest, QuadIsCentredOnTheObjectWithItsAlphaModeAndDepthChoice)
{
    CRenderSystem rs(ERenderDevice::Null);
    Start(rs, nullptr, 1024, 768);
    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(200, 100, L"V", L"clip.ogv", 0));
    clip.SetPosition3D({100.0f, 0.0f, 50.0f});
    clip.SetRender2D(1);
    clip.SetAlpha(0.5f);
    clip.SetZEnableObject(0);
    // Depth is switched on in the render system first, so its absence from the record can only
    // come from the clip's own setting.
    rs.SetZEnable(1);
    clip.RenderTo(&rs);

    ASSERT_EQ(rs.GetDrawRecords().size(), 1u);
    const qelcore::SDrawRecord& r = rs.GetDrawRecords()[0];
    EXPECT_TRUE(r.info.render2D);
    EXPECT_NE(r.texture[0], 0u);
    EXPECT_NEAR(r.colour.w, 0.5f, 1e-6);
    EXPECT_FALSE(r.depthTest || r.depthWrite) << "SetZEnableObject(0) draws without depth";
    // The position goes into the world matrix and the vertices stay centred on zero. A 200 by 100
    // quad therefore spans x from -100 to 100 and z from -50 to 50 wherever the object stands.
    EXPECT_EQ(r.world.m[3][0], 100.0f);
    EXPECT_EQ(r.world.m[3][2], 50.0f);
    const std::vector<qelcore::SVertex> v = Vertices(r);
    // Two triangles without shared vertices make the quad, hence six vertices for four corners.
    ASSERT_EQ(v.size(), 6u);
    qelmath::AABBox3<float> box;
    for (const qelcore::SVertex& p : v)
        box.Extend(qelmath::Vec3<float>{p.x, p.y, p.z});
    EXPECT_EQ(box.min.x, -100.0f);
    EXPECT_EQ(box.max.x, 100.0f);
    EXPECT_EQ(box.min.z, -50.0f);
    EXPECT_EQ(box.max.z, 50.0f);
    EXPECT_EQ(box.min.y, 0.0f);
    EXPECT_EQ(box.max.y, 0.0f);
    // Holds in both directions: every vertex with u = 0 is on the left, and no vertex on the right
    // has it. A mirrored picture would fail.
    for (const qelcore::SVertex& p : v)
        EXPECT_EQ(p.u == 0.0f, p.x < 0.0f) << "the picture's left edge on the quad's left";
    // Here the box is in world space: 100 - 100 = 0 on the left and 50 + 50 = 100 at the top.
    EXPECT_EQ(clip.GetAABBox(1).min.x, 0.0f);
    EXPECT_EQ(clip.GetAABBox(1).max.z, 100.0f);

    // 3D mode through the camera, depth as SetZEnable says; nothing while invisible.
    ASSERT_GE(rs.Begin(), 0);
    clip.SetRender2D(0);
    clip.SetZEnableObject(1);
    clip.RenderTo(&rs);
    clip.SetVisible(0);
    clip.RenderTo(&rs);
    // Begin starts a new list of records, so the single one left is from the visible draw; the
    // invisible call added nothing.
    ASSERT_EQ(rs.GetDrawRecords().size(), 1u);
    EXPECT_FALSE(rs.GetDrawRecords()[0].info.render2D);
    EXPECT_TRUE(rs.GetDrawRecords()[0].depthTest);

    // Drawn after UnLoad, it loads again (logged once).
    clip.SetVisible(1);
    EXPECT_EQ(clip.UnLoad(2), 0);
    ASSERT_GE(rs.Begin(), 0);
    clip.RenderTo(&rs);
    clip.UnLoad(3);
    clip.RenderTo(&rs);
    ASSERT_EQ(rs.GetDrawRecords().size(), 2u);
    EXPECT_NE(rs.GetDrawRecords()[1].texture[0], 0u);
    const std::string log = VideoLog();
    // The first and the last match are the same, so the text occurs at most once although the clip
    // was unloaded and drawn twice. The next check rules out that both searches found nothing.
    EXPECT_EQ(log.find("loads again"), log.rfind("loads again"));
    EXPECT_NE(log.find("loads again"), std::string::npos);
}

TEST_F(VideoRenderTest, SceneClipTakesItsModelsPlacementAndDrawsThroughTheCore)
{
    qelgame::SCoreOptions options;
    options.nullRenderDevice = true;
    options.audioDriver = qelgame::SCoreOptions::EAudioDriver::Null;
    qelgame::CGameCore core(options);
    // The core has its own file system, apart from the fixture's, so the root and the Videos path
    // have to be set again here.
    core.GetFileSystem()->SetRoot(mRoot.Str());
    core.GetFileSystem()->InsertPath(L"Videos", 0, qelfile::CATEGORY_VIDEOS);
    std::filesystem::copy_file(std::filesystem::path(MERROW_FIXTURES) / "render" / "quad.QELM",
                               mRoot / "quad.QELM");
    Start(*core.GetRender(), nullptr, 1024, 768);

    TiXmlDocument doc;
    ASSERT_TRUE(doc.Parse(R"(<Objects>
  <Properties File="clip.ogv" Width="100" Height="100" Model="Quad"/>
  <Properties File="clip.ogv" Model="NoSuchModel"/>
</Objects>)"));
    TiXmlElement* placed = doc.RootElement()->FirstChildElement();

    // The model sits 100 right and 50 up in the scene's file.
    CVideoObject3D clip(&core);
    // Load looks up the model named in the properties in the scene file passed as the second
    // argument and takes its placement.
    ASSERT_EQ(clip.Load(placed, L"quad.QELM", 0, nullptr), 0);
    EXPECT_EQ(clip.GetPosition3D().x, 100.0f);
    EXPECT_EQ(clip.GetPosition3D().z, 50.0f);
    // Moved away on purpose, so that the position checked next can only have been put back by
    // LoadTransformForMesh.
    clip.SetPosition3D({0.0f, 0.0f, 0.0f});
    clip.LoadTransformForMesh(); // what the scene does when it starts
    EXPECT_EQ(clip.GetPosition3D().x, 100.0f);
    clip.SetRender2D(1);
    EXPECT_EQ(clip.Render(), 0);
    ASSERT_EQ(core.GetRender()->GetDrawRecords().size(), 1u);
    EXPECT_EQ(core.GetRender()->GetDrawRecords()[0].world.m[3][0], 100.0f);

    CVideoObject3D lost(&core);
    // An unknown model is not a load error: the clip stays usable at the origin and the name goes
    // to the log.
    ASSERT_EQ(lost.Load(placed->NextSiblingElement(), L"quad.QELM", 0, nullptr), 0);
    EXPECT_EQ(lost.GetPosition3D().x, 0.0f);
    EXPECT_NE(VideoLog().find("NoSuchModel"), std::string::npos);
}

TEST_F(VideoRenderTest, PicturesOfTheClockReachTheScreen)
{
    std::string why;
    SDL_Window* window = SharedGLWindow(why);
    if (!window)
        GTEST_SKIP() << "no OpenGL 3.3 context under SDL's offscreen driver (" << why << ")";
    CRenderSystem rs(ERenderDevice::OpenGL);
    // The back buffer is four times the clip's 64 by 48, so each 16 pixel bar covers 64 pixels on
    // screen.
    Start(rs, window, 256, 192);

    // The clip over the whole back buffer: bar i's centre at x = 32 + 64 i, row 24 of 48 at y = 96.
    CVideoObject3D clip(nullptr);
    ASSERT_TRUE(clip.CreateClip(256, 192, L"V", L"clip.ogv", 0));
    clip.SetRender2D(1);
    auto showsQuarter = [&](int k)
    {
        SPixels px = Grab(rs);
        for (int bar = 0; bar < 4; ++bar)
        {
            std::vector<int> c = px.At(32 + 64 * bar, 96);
            // The grabbed pixel is turned round into the B, G, R order that IsColour expects. The
            // tolerance is 32 instead of the default 24, as the picture has also been scaled and
            // drawn.
            const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[1]),
                                         static_cast<std::uint8_t>(c[0])};
            if (!IsColour(bgr, kPalette[(bar + k) % 4], 32))
                return false;
        }
        return true;
    };

    clip.Play(0.0f);
    clip.Update(0.25f, nullptr);
    clip.RenderTo(&rs);
    EXPECT_TRUE(showsQuarter(0));

    clip.Update(0.5f, nullptr);
    // Cleared before redrawing, so the pixels read back come from this draw and not from the
    // picture of 0.25 s.
    ASSERT_GE(rs.Clear(), 0);
    clip.RenderTo(&rs);
    EXPECT_TRUE(showsQuarter(1)) << "the texture follows the clock";

    // Half alpha over black halves the colour.
    clip.SetAlpha(0.5f);
    ASSERT_GE(rs.Clear(), 0);
    clip.RenderTo(&rs);
    std::vector<int> green = Grab(rs).At(32, 96); // bar 0 of the second half-second
    // At 0.75 s bar 0 has palette colour (0 + 1) mod 4, green. Half of 255 is about 128, while red
    // stays near 0.
    EXPECT_NEAR(green[1], 128, 24);
    EXPECT_NEAR(green[0], 0, 24);
}
} // namespace merrow::test
