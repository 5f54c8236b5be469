// The drawn mouse cursor: looks by name and index, animation, position mapping and warping,
// system-cursor mode, drawing and tooltip placement (null render device, detached input system).

#include "engine/objects/MouseCursor.h"

#include "engine/objects/Camera.h"
#include "engine/platform/InputSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "tests/engine/objects/ObjectTestSupport.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <gtest/gtest.h>

using qelgame::CMouseCursor;
using V = qelmath::Vec3<float>;
using V2 = qelmath::Vec2<float>;

namespace
{
// A null scene with a pointer that tests can move. The second constructor takes the window size in
// pixels first and the size of the 2D area after it.
struct SCursorScene : merrow::test::SNullScene
{
    SCursorScene() = default;
    SCursorScene(int w, int h, float w2D, float h2D)
        : SNullScene(merrow::test::ObjectFixtures(), w, h, w2D, h2D)
    {
    }
    // Takes window pixels. The input system has the new position afterwards, but the cursor
    // follows only when UpdatePosition is called, so the tests call that next.
    void MoveTo(int x, int y)
    {
        // Zeroed so that the event fields not set here hold defined values when the handler reads
        // them.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        input.HandleEvent(e);
        input.Update();
    }
};

// Copies the recorded bytes into typed vertices with memcpy, which needs no particular alignment
// of the source. The integer division drops a tail shorter than one vertex.
std::vector<qelcore::SVertex> Vertices(const qelcore::SDrawRecord& r)
{
    std::vector<qelcore::SVertex> v(r.vertexBytes.size() / sizeof(qelcore::SVertex));
    std::memcpy(v.data(), r.vertexBytes.data(), v.size() * sizeof(qelcore::SVertex));
    return v;
}
} // namespace

TEST(MouseCursor, LooksByNameAndIndexUnknownOnesWarnOnceAndKeepTheLook)
{
    SCursorScene scene;
    CMouseCursor cursor(&scene.core);
    EXPECT_LT(cursor.Load(L"NoSuchCursors.xml"), 0);
    // -1 means that no look is selected, which is the state after a first load that failed.
    EXPECT_EQ(cursor.GetCursor(), -1);
    ASSERT_GE(cursor.Load(L"CURSORS.XML"), 0) << "a file name in any case";
    EXPECT_EQ(cursor.GetCountCursor(), 3);
    EXPECT_EQ(cursor.GetCursor(), 0) << "the first look is selected";
    // Kept as the baseline for the check after the two Render calls below, which must not add to
    // it.
    const std::size_t reported = scene.log.Count("missing.png");
    EXPECT_GE(reported, 1u) << "a look whose image is missing is reported at load";

    // Names match in any case, so this selects the look at index 1.
    cursor.SetCursor(L"CUR_Click", 0);
    EXPECT_EQ(cursor.GetCursor(), 1);
    for (const wchar_t* unknown : {L"cur_nope", L"CUR_NOPE", L"cur_nope", L""})
        cursor.SetCursor(unknown, 1);
    EXPECT_EQ(cursor.GetCursor(), 1);
    EXPECT_EQ(scene.log.Count("cur_nope"), 1u);
    // With three looks the valid indices are 0 to 2. An index that is out of range is logged with
    // a # before the number, once however often it is asked for.
    cursor.SetCursor(7, 0);
    cursor.SetCursor(7, 0);
    EXPECT_EQ(cursor.GetCursor(), 1);
    EXPECT_EQ(scene.log.Count("#7"), 1u);
    cursor.SetCursor(2, 0);
    EXPECT_EQ(cursor.GetCursor(), 2) << "a look without its image is still selectable";

    // A failed load keeps what was loaded.
    EXPECT_LT(cursor.Load(L"broken.QELM"), 0);
    EXPECT_EQ(cursor.GetCountCursor(), 3);

    // The look without an image draws nothing; the others draw.
    scene.TakeDraws();
    // Look 2 is still selected. TakeDraws empties the record as it returns it, so the call above
    // keeps earlier draws out of this check.
    cursor.Render();
    cursor.Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
    EXPECT_EQ(scene.log.Count("missing.png"), reported) << "not tried again every frame";
    cursor.SetCursor(L"cur_click", 0);
    cursor.Render();
    EXPECT_EQ(scene.TakeDraws().size(), 1u);
}

TEST(MouseCursor, AnimationRestartsOnlyWhenTheLookChangesBetweenUpdates)
{
    SCursorScene scene;
    CMouseCursor cursor(&scene.core);
    ASSERT_GE(cursor.Load(L"Cursors.xml"), 0); // cur_def: 2 frames of 0.25 s
    cursor.Update(0);
    cursor.Update(0.3f);
    // The strip lasts 0.5 s, and 0.3 s is past the first 0.25 s, so frame 1 shows.
    EXPECT_EQ(cursor.GetFrame(), 1);

    // The game picks the default and then the hovered look every frame; the animation runs on.
    cursor.SetCursor(L"cur_def", 0);
    // No Update runs between these three calls, so the detour through cur_click leaves no trace:
    // the next Update finds the same look as the last one did and the clock goes on from 0.3 s.
    cursor.SetCursor(L"cur_click", 0);
    cursor.SetCursor(L"cur_def", 0);
    cursor.Update(0.1f);
    EXPECT_EQ(cursor.GetFrame(), 1) << "0.4 s, not restarted";
    cursor.Update(0.2f);
    EXPECT_EQ(cursor.GetFrame(), 0) << "0.6 s: the strip wrapped";

    // The 1 forces a restart although the look is unchanged. The Update that follows shows the
    // first frame without counting its own 0.3 s, which would otherwise give frame 1; only the
    // second Update moves the clock on to 0.3 s.
    cursor.SetCursor(L"cur_def", 1);
    cursor.Update(0.3f);
    EXPECT_EQ(cursor.GetFrame(), 0) << "restarted";
    cursor.Update(0.3f);
    EXPECT_EQ(cursor.GetFrame(), 1);

    // Here an Update does run while cur_click is selected, so going back to cur_def counts as a
    // change.
    cursor.SetCursor(L"cur_click", 0);
    cursor.Update(0.1f);
    cursor.SetCursor(L"cur_def", 0);
    cursor.Update(0.1f);
    EXPECT_EQ(cursor.GetFrame(), 0) << "a changed look starts from its first frame";
}

// A 1280 x 768 area on a 1067 x 600 back buffer: the visible area is widened to kx * 1280.
TEST(MouseCursor, PositionMapsBetweenWindowAreaAndWorldAndWarpsRoundTrip)
{
    SCursorScene scene(1067, 600, 1280, 768);
    // The window's aspect of about 1.778 over the area's 1.667 gives a factor near 1.067 and a
    // half width near 682.9. The assertion makes sure that the area really is widened, since the
    // edge cases below would otherwise test nothing beyond 640.
    const float halfVisible = 640 * scene.rs.GetWideKoefX();
    ASSERT_GT(halfVisible, 680.0f);
    CMouseCursor cursor(&scene.core);
    qelgame::CCamera camera(&scene.core);

    // World z runs up while window y runs down, so the top edge is z = 384, half of 768, and y =
    // 300, half of the window height, is z = 0.
    const struct
    {
        int x, y;
        V world;
    } cases[] = {
        {0, 0, {-halfVisible, 0, 384}}, {1067, 600, {halfVisible, 0, -384}}, {0, 300, {-halfVisible, 0, 0}}};
    for (const auto& c : cases)
    {
        scene.MoveTo(c.x, c.y);
        cursor.UpdatePosition();
        V w = cursor.GetPosition3D(1);
        EXPECT_NEAR(w.x, c.world.x, 1e-2) << c.x << ", " << c.y;
        EXPECT_EQ(w.y, 0.0f);
        EXPECT_NEAR(w.z, c.world.z, 1e-2) << c.x << ", " << c.y;
        // With 0 the position is in window pixels. With 1, as passed to the camera below, it is in
        // pixels of the 2D area, and camera and cursor must agree on the world point.
        EXPECT_NEAR(cursor.GetPosition2D(0).x, c.x, 1e-3);
        EXPECT_NEAR(cursor.GetPosition2D(0).y, c.y, 1e-3);
        V fromCamera = camera.OrthoScreenToWorld(1280, 768, cursor.GetPosition2D(1), 1);
        EXPECT_NEAR(fromCamera.x, w.x, 1e-3);
        EXPECT_NEAR(fromCamera.z, w.z, 1e-3);
    }

    // The start-up centring: the exact point is answered at once and survives the next frame,
    // although the pointer itself stands on a whole pixel.
    cursor.SetPosition2D({640, 384}, 1);
    EXPECT_EQ(cursor.GetPosition2D(1), (V2{640, 384}));
    EXPECT_EQ(cursor.GetPosition3D(1), (V{0, 0, 0}));
    // The middle of 1067 pixels is 533.5, so the pointer goes to 534. Read back from there, x
    // would be about 0.64 in the world, so the exact zero checked after the next update shows that
    // the requested point is kept and not recomputed.
    EXPECT_EQ(scene.input.GetMouseX(), 534);
    EXPECT_EQ(scene.input.GetMouseY(), 300);
    scene.input.Update();
    cursor.UpdatePosition();
    EXPECT_EQ(cursor.GetPosition3D(1), (V{0, 0, 0}));
    EXPECT_FALSE(scene.input.IsButton(0, 1 | 2 | 4)) << "a warp is no click";

    // The height 7 plays no part in the 2D position. x = 100 becomes 640 + 100 = 740, and z = -50
    // becomes 384 + 50 = 434 because area y runs down.
    cursor.SetPosition3D({100, 7, -50}, 1);
    EXPECT_NEAR(cursor.GetPosition3D(1).x, 100, 1e-3);
    EXPECT_NEAR(cursor.GetPosition3D(1).z, -50, 1e-3);
    EXPECT_NEAR(cursor.GetPosition2D(1).x, 740, 1e-3);
    EXPECT_NEAR(cursor.GetPosition2D(1).y, 434, 1e-3);

    cursor.SetPosition2D({200, 100}, 0);
    EXPECT_NEAR(cursor.GetPosition2D(0).x, 200, 1e-3);
    EXPECT_NEAR(cursor.GetPosition2D(0).y, 100, 1e-3);

    // A real move afterwards is followed again.
    scene.MoveTo(10, 20);
    // The pointer has left the pixel it was warped to, so the kept point gives way to the real
    // position.
    cursor.UpdatePosition();
    EXPECT_NEAR(cursor.GetPosition2D(0).x, 10, 1e-3);
    EXPECT_NEAR(cursor.GetPosition2D(0).y, 20, 1e-3);
}

TEST(MouseCursor, DrawsOnTopAtTheHotspotAndHonoursSystemCursorMode)
{
    SCursorScene scene;
    CMouseCursor cursor(&scene.core);
    ASSERT_GE(cursor.Load(L"Cursors.xml"), 0);
    cursor.SetPosition3D({10, 0, 20}, 1);
    cursor.SetCursor(L"cur_click", 0); // 8 x 8, hotspot (4, 4)

    // A world matrix other than identity, with depth switched on, lets the checks after the draw
    // notice a Render that does not restore the state it changes.
    const qelmath::Mat4<float> world = qelmath::Mat4<float>::Translation({1, 2, 3});
    scene.rs.SetTransform(D3DTS_WORLD, world);
    scene.rs.SetZEnable(1);
    scene.TakeDraws();
    cursor.Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].info.render2D);
    // Without a depth test the cursor cannot be hidden by what was drawn before it, and without
    // depth writes it leaves nothing behind that could hide later draws.
    EXPECT_FALSE(draws[0].depthTest || draws[0].depthWrite);
    EXPECT_EQ(draws[0].info.texture[0], L"cursor_click.png");
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto& v : Vertices(draws[0]))
    {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
    }
    // The hotspot (4, 4) of the 8 x 8 image lies on the position (10, 20), so the quad runs from
    // 10 - 4 = 6 to 14 in x and from 20 - 4 = 16 to 24 in z.
    EXPECT_EQ(minX, 6.0f);
    EXPECT_EQ(maxX, 14.0f);
    EXPECT_EQ(minZ, 16.0f);
    EXPECT_EQ(maxZ, 24.0f);
    EXPECT_TRUE(scene.rs.GetZTest() && scene.rs.GetZWrite()) << "the depth state is given back";
    EXPECT_FALSE(scene.rs.IsTransform2D());
    EXPECT_EQ(scene.rs.GetTransform(D3DTS_WORLD), world);

    // System-cursor mode: the OS pointer stands in for System looks only.
    EXPECT_FALSE(cursor.IsTempCursorSystem());
    cursor.SetWindowsCursor(1);
    EXPECT_FALSE(cursor.IsTempCursorSystem());
    cursor.RenderHint();
    EXPECT_EQ(scene.TakeDraws().size(), 1u) << "the hand still shows";
    // cur_def is a System look, so in this mode RenderHint leaves the cursor to the OS pointer.
    // Render, called after it, draws the look regardless of the mode.
    cursor.SetCursor(L"cur_def", 0);
    EXPECT_TRUE(cursor.IsTempCursorSystem());
    cursor.RenderHint();
    EXPECT_TRUE(scene.TakeDraws().empty());
    cursor.Render();
    EXPECT_EQ(scene.TakeDraws().size(), 1u);
    EXPECT_FALSE(cursor.IsRenderFull());

    // Hiding wins over both paths. Each call is tried with a look that it did draw above while the
    // cursor was visible.
    cursor.SetVisible(0);
    cursor.Render();
    cursor.SetCursor(L"cur_click", 0);
    cursor.RenderHint();
    EXPECT_TRUE(scene.TakeDraws().empty());
}

TEST(MouseCursor, TooltipIsPlacedByAlignmentInsideTheVisibleAreaForOneFrame)
{
    // For h, 0 puts the left edge at the point, 1 the centre and 2 the right edge. For v, 0 puts
    // the top edge there, 4 the centre and 8 the bottom edge. z1 is the lower edge and z2 the
    // upper one.
    const struct
    {
        const char* what;
        V2 size;
        V point;
        int h, v;
        float x1, z1, x2, z2;
    } cases[] = {
        {"centred above", {100, 20}, {0, 0, 50}, 1, 8, -50, 50, 50, 70},
        {"left and top", {100, 20}, {0, 0, 50}, 0, 0, 0, 30, 100, 50},
        {"right, centred", {100, 20}, {0, 0, 50}, 2, 4, -100, 40, 0, 60},
        {"pushed left at the right edge", {100, 20}, {500, 0, 0}, 1, 8, 412, 0, 512, 20},
        {"pushed down at the top", {100, 20}, {0, 0, 380}, 1, 8, -50, 364, 50, 384},
        {"pushed up at the bottom", {100, 20}, {0, 0, -380}, 0, 0, 0, -384, 100, -364},
        {"wider than the area", {2000, 20}, {0, 0, 0}, 1, 8, -512, 0, 1488, 20},
    };
    for (const auto& c : cases)
    {
        // The area spans -512 to 512 in x and -384 to 384 in z. Centred on x = 500, a width of 100
        // would reach 550, so the box moves left by 38 to 412. A box wider than the area cannot
        // fit, and there the left edge is the one kept inside.
        auto r = CMouseCursor::PlaceHint(c.size, c.point, c.h, c.v, 1024, 768);
        EXPECT_FLOAT_EQ(r.x1, c.x1) << c.what;
        EXPECT_FLOAT_EQ(r.y1, c.z1) << c.what;
        EXPECT_FLOAT_EQ(r.x2, c.x2) << c.what;
        EXPECT_FLOAT_EQ(r.y2, c.z2) << c.what;
    }

    SCursorScene scene;
    CMouseCursor cursor(&scene.core);
    // No cursor file is loaded in this scene, yet the hint is used up by Render and by RenderHint
    // alike, so it has to be set again for each frame that shows it.
    cursor.SetHint(L"Key", {0, 0, 0}, 1, 8);
    EXPECT_EQ(cursor.GetHint(), L"Key");
    cursor.Render();
    EXPECT_TRUE(cursor.GetHint().empty());
    cursor.SetHint(L"Key", {0, 0, 0}, 1, 8);
    cursor.RenderHint();
    EXPECT_TRUE(cursor.GetHint().empty());
}

TEST(MouseCursor, TooltipIsDrawnWithTheDefaultFontAndSkippedWithoutOne)
{
    merrow::test::SNullScene scene(MERROW_FIXTURES);
    CMouseCursor cursor(&scene.core);
    TiXmlDocument doc;
    ASSERT_TRUE(doc.Parse(R"(<DefaultInit Name="Pixel" Bold="0"/>)"));
    // The default font is chosen by name and the font itself is added afterwards under the same
    // name, which is how the tooltip finds its glyphs.
    scene.rs.LoadDefaultInitFont(doc.RootElement());
    ASSERT_GE(scene.rs.AddResourceFont(L"Pixel", L"font/MerrowPixel.ttf", L"gui/Pixel.xml", L"en"), 0);

    cursor.SetHint(L"Key", {0, 0, 0}, 1, 8);
    // Clears earlier draws. This cursor has no looks loaded, so what Render records next can come
    // only from the tooltip.
    scene.TakeDraws();
    cursor.Render();
    EXPECT_FALSE(scene.TakeDraws().empty()) << "the tooltip's glyphs";
    cursor.Render();
    EXPECT_TRUE(scene.TakeDraws().empty()) << "a tooltip lasts one frame";

    merrow::test::SNullScene bare;
    CMouseCursor fontless(&bare.core);
    TiXmlDocument other;
    ASSERT_TRUE(other.Parse(R"(<DefaultInit Name="NoSuchFont"/>)"));
    // The default names a font that was not added. The tooltip cannot be drawn then, but it is
    // still dropped after the frame and does not wait for a font to appear.
    bare.rs.LoadDefaultInitFont(other.RootElement());
    fontless.SetHint(L"Key", {0, 0, 0}, 1, 8);
    fontless.Render();
    EXPECT_TRUE(bare.TakeDraws().empty());
    EXPECT_TRUE(fontless.GetHint().empty());
}
