// Static models on the null device (each draw recorded), point sets, and what bad model files do to
// every model class.

#include "engine/objects/PointObject3D.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "tests/engine/objects/ObjectTestSupport.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using qelcore::EDrawMode;
using qelcore::SDrawRecord;
using qelgame::CStaticObject3D;
using M = qelmath::Mat4<float>;
using V = qelmath::Vec3<float>;

namespace
{
// Compares element by element with a small tolerance, because the products of scales and
// translations carry float rounding. A failure names the row and column.
void ExpectMatrix(const M& a, const M& b, const char* what)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-4) << what << " [" << i << "][" << j << "]";
}
} // namespace

// Each case pairs a draw with a check of the one record it leaves. The cases share one object and
// one render system, so a case that changes a switch of the object puts it back itself, while the
// loop below restores the depth state.
TEST(StaticObject, EachDrawVariantReachesTheRenderSystemAsItSays)
{
    merrow::test::SNullScene scene;
    CStaticObject3D grey(&scene.core);
    ASSERT_TRUE(grey.LoadModel(L"scene.QELM", L"Grey", 8, nullptr));
    // Unequal scales and an alpha of 0.5 make it visible in the records whether a variant applies
    // the object's own matrix and alpha.
    grey.SetScale(2, 1, 0.5f);
    grey.SetAlpha(0.5f);
    // Taken after the scale is set and kept as a copy for the checks. The left factor applies
    // first: model point (1, 0, 2) scales to (2, 0, 1) and then moves to (-78, 10, 1).
    const M d = grey.GetTempMatrix3D();
    ExpectMatrix(d, M::Scale({2, 1, 0.5f}) * M::Translation({-80, 10, 0}), "drawing matrix");

    // A texture and a transform that differ from the object's own, so that the last RenderEx case
    // can tell which of the two was used.
    qelcore::CTexture bound;
    ASSERT_GE(scene.rs.LoadTexture(L"green.png", bound), 0);
    const M elsewhere = M::Translation({1, 2, 3});

    struct SCase
    {
        const char* what;
        std::function<void()> draw;
        std::function<void(const SDrawRecord&)> check;
    } cases[] = {
        {"Render", [&] { grey.Render(); },
         [&](const SDrawRecord& r)
         {
             EXPECT_EQ(r.info.mode, EDrawMode::Normal);
             EXPECT_FALSE(r.info.render2D);
             ExpectMatrix(r.world, d, "Render");
             EXPECT_FLOAT_EQ(r.colour.w, 0.5f) << "object alpha";
             EXPECT_EQ(r.info.texture[0], L"grey.png");
             EXPECT_TRUE(r.depthTest && r.depthWrite) << "the render system's depth state";
         }},
        {"RenderAsOverlay", [&] { grey.RenderAsOverlay(0.7f); },
         [&](const SDrawRecord& r)
         {
             EXPECT_EQ(r.info.mode, EDrawMode::Overlay);
             EXPECT_EQ(r.srcBlend, D3DBLEND_ONE);
             EXPECT_EQ(r.dstBlend, D3DBLEND_ONE);
             // The argument multiplies the object's alpha and does not replace it: 0.5 * 0.7 =
             // 0.35.
             EXPECT_FLOAT_EQ(r.colour.w, 0.5f * 0.7f);
             EXPECT_TRUE(r.depthTest && r.depthWrite);
         }},
        {"RenderAsOverlayZ with depth off", [&] { scene.rs.SetZEnable(0), grey.RenderAsOverlayZ(2.0f); },
         [&](const SDrawRecord& r)
         {
             EXPECT_EQ(r.info.mode, EDrawMode::Overlay);
             // A factor above one is not cut down before the product: 2.0 * 0.5 gives 1.0, where a
             // clamped factor would give 0.5.
             EXPECT_FLOAT_EQ(r.colour.w, 0.5f * 2.0f);
             // The variant switches the depth test on by itself although the render system has it
             // off, and leaves depth writes off so that the overlay does not hide what is drawn
             // later.
             EXPECT_TRUE(r.depthTest);
             EXPECT_FALSE(r.depthWrite);
         }},
        {"RenderTruncateTexture with depth off",
         [&] { scene.rs.SetZEnable(0), grey.RenderTruncateTexture(); },
         [&](const SDrawRecord& r)
         {
             EXPECT_EQ(r.info.mode, EDrawMode::DepthOnly);
             // Only depth is written. The alpha reference of 0.5 decides which texels count as
             // solid, so transparent parts of the texture leave no depth behind.
             EXPECT_FALSE(r.colourWrite);
             EXPECT_FLOAT_EQ(r.alphaRef, 0.5f);
             EXPECT_TRUE(r.depthTest && r.depthWrite);
             ExpectMatrix(r.world, d, "the mask follows the scale");
         }},
        {"RenderShadow", [&] { grey.RenderShadow(5, -3, 0.4f); },
         [&](const SDrawRecord& r)
         {
             EXPECT_EQ(r.info.mode, EDrawMode::Shadow);
             // The translation stands to the right of d, so it applies after the scale. On the
             // left, the offset (5, -3) would be scaled to (10, -1.5).
             ExpectMatrix(r.world, d * M::Translation({5, 0, -3}), "offset in world units");
             // Without a colour the shadow is black, and its strength is multiplied by the
             // object's alpha: 0.4 * 0.5 = 0.2.
             EXPECT_EQ(r.colour, (qelmath::Vec4<float>{0, 0, 0, 0.4f * 0.5f}));
         }},
        {"RenderShadow coloured", [&] { grey.RenderShadow(0, 0, 0.4f, 1, 0.5f, 0.25f, 0.5f); },
         [&](const SDrawRecord& r)
         {
             EXPECT_EQ(r.info.mode, EDrawMode::Shadow);
             // The last argument is one more factor on the alpha: 0.4 * 0.5 * 0.5 = 0.1.
             EXPECT_EQ(r.colour, (qelmath::Vec4<float>{1, 0.5f, 0.25f, 0.4f * 0.5f * 0.5f}));
         }},
        {"RenderEx tinted by the set material",
         [&]
         {
             D3DMATERIAL9 red{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
             scene.rs.SetMaterial(red);
             grey.RenderEx(1, 1, 0, 1, 1);
         },
         [&](const SDrawRecord& r)
         {
             // Red comes from the material's diffuse colour, but the alpha is the object's 0.5 and
             // not the material's 1.
             EXPECT_EQ(r.colour, (qelmath::Vec4<float>{1, 0, 0, 0.5f}));
             EXPECT_EQ(r.info.texture[0], L"grey.png");
             EXPECT_EQ(scene.rs.GetMaterial().Diffuse.g, 0.0f) << "the material stays as set";
         }},
        {"RenderEx with what is bound",
         [&]
         {
             // Both are set right before the draw because, with these arguments, RenderEx uses the
             // current texture and world transform instead of the object's own.
             scene.rs.BindTexture(0, bound);
             scene.rs.SetTransform(D3DTS_WORLD, elsewhere);
             grey.RenderEx(0, 1, 1, 0, 0);
         },
         [&](const SDrawRecord& r)
         {
             EXPECT_EQ(r.info.texture[0], L"green.png");
             ExpectMatrix(r.world, elsewhere, "the current world transform");
             EXPECT_FLOAT_EQ(r.colour.w, 1.0f) << "no object alpha";
         }},
        {"Render in 2D", [&] { grey.SetRender2D(1), grey.Render(), grey.SetRender2D(0); },
         [&](const SDrawRecord& r)
         {
             EXPECT_TRUE(r.info.render2D);
             // Drawing in 2D keeps the object's world matrix; what changes is the view, which is
             // the fixed 2D one and not the current camera's.
             ExpectMatrix(r.world, d, "2D");
             ExpectMatrix(r.view, scene.rs.Get2DViewMatrix(), "the fixed 2D view");
         }},
        {"Render with the object's depth switched off",
         [&] { grey.SetZEnableObject(0), grey.Render(), grey.SetZEnableObject(1); },
         [&](const SDrawRecord& r) { EXPECT_FALSE(r.depthTest || r.depthWrite); }},
    };
    for (const auto& c : cases)
    {
        // Some cases switch the depth state off, so it is restored before each one, and leftover
        // records are dropped so that the count below belongs to this case alone.
        scene.rs.SetZEnable(1);
        scene.TakeDraws();
        c.draw();
        auto draws = scene.TakeDraws();
        // Must be fatal, since the check reads the first record.
        ASSERT_EQ(draws.size(), 1u) << c.what;
        // Most checks do not name their case, so the trace adds it to their failures.
        SCOPED_TRACE(c.what);
        c.check(draws[0]);
    }

    // Invisible: no variant draws.
    grey.SetVisible(0);
    // The same draws run again without their checks. The render state they change does not matter
    // here, because no record may appear at all.
    for (const auto& c : cases)
        c.draw();
    EXPECT_TRUE(scene.TakeDraws().empty());
}

TEST(StaticObject, ModelsArrivePlacedAndUnLoadKeepsTheirState)
{
    merrow::test::SNullScene scene;
    CStaticObject3D obj(&scene.core);
    obj.SetName(L"green");
    ASSERT_TRUE(obj.LoadModel(L"SCENE.qelm", L"Green", 8, nullptr)) << "any letter case";
    // No position was set: it comes from the model file, and LoadModel applies it.
    EXPECT_EQ(obj.GetPosition3D(), (V{20, 20, 0}));
    // With 1 the box is in world space, with 0 in model space. The x range -40..40 moved by 20
    // becomes -20..60, and the height 0 becomes 20.
    auto box = obj.GetAABBox(1);
    EXPECT_EQ(box.min, (V{-20, 20, -20}));
    EXPECT_EQ(box.max, (V{60, 20, 20}));
    box = obj.GetAABBox(0);
    EXPECT_EQ(box.min, (V{-40, 0, -20}));

    // A mesh shared with another object, placed where its file puts it.
    CStaticObject3D twin(&scene.core);
    // The twin loads no file itself. SetMesh places it from what the clone carries, and both
    // meshes refer to the same texture.
    twin.SetMesh(obj.GetMesh()->Clone(2));
    EXPECT_EQ(twin.GetPosition3D(), (V{20, 20, 0}));
    EXPECT_TRUE(twin.GetMesh()->GetTexture(0, 0).SameTexture(obj.GetMesh()->GetTexture(0, 0)));

    // UnLoad frees the GPU copies only; the next draw loads again, with one line in the log.
    obj.SetPosition3D({1, 2, 3});
    EXPECT_EQ(obj.UnLoad(3), 0);
    EXPECT_FALSE(obj.GetMesh()->GetTexture(0, 0).IsLoaded());
    EXPECT_EQ(obj.GetPosition3D(), (V{1, 2, 3}));
    EXPECT_EQ(obj.GetMesh()->GetSubMeshCount(), 1);
    scene.TakeDraws();
    obj.Render();
    // The draw that triggers the reload is itself recorded, so no frame is lost to loading.
    EXPECT_EQ(scene.TakeDraws().size(), 1u);
    EXPECT_TRUE(obj.GetMesh()->GetTexture(0, 0).IsLoaded());
    // A second round of UnLoad and draw reloads again but adds no line, so the count stays at one.
    obj.UnLoad(2);
    obj.Render();
    EXPECT_EQ(scene.log.Count("drawn after UnLoad"), 1u) << "once per object";
    obj.UnLoad(2);
    // An explicit Load after UnLoad restores the texture without a draw.
    EXPECT_EQ(obj.Load(1), 0);
    EXPECT_TRUE(obj.GetMesh()->GetTexture(0, 0).IsLoaded());
    EXPECT_EQ(obj.Load(1), 0) << "a loaded object loads without work";

    // A second LoadModel replaces the model and its home; Release keeps the placement.
    ASSERT_TRUE(obj.LoadModel(L"scene.QELM", L"Grey", 8, nullptr));
    // The position (1, 2, 3) set earlier gives way to the one stored with the new model.
    EXPECT_EQ(obj.GetPosition3D(), (V{-80, 10, 0}));
    EXPECT_EQ(obj.GetMesh()->GetTexture(0, 0).GetFileName(), L"grey.png");
    obj.Release();
    // After Release the object still hands out a mesh, an empty one, so callers can go on asking
    // it and drawing it without effect.
    EXPECT_TRUE(obj.GetMesh()->IsEmpty());
    EXPECT_TRUE(obj.GetAABBox(1).IsEmpty());
    EXPECT_EQ(obj.GetPosition3D(), (V{-80, 10, 0}));
    scene.TakeDraws();
    obj.Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
}

TEST(PointObject, PointsAsStoredAndUnderThePlacement)
{
    merrow::test::SNullScene scene;
    qelgame::CPointObject3D path(&scene.core);
    ASSERT_TRUE(path.LoadModel(L"points.QELP", L"P_Path", 9, nullptr));
    ASSERT_EQ(path.GetCountPoint(), 3);
    // false gives the point as stored, true takes it through the object's matrix: x = 5 * 2 + 10 =
    // 20 and z = 0 * 2 + 20 = 20.
    EXPECT_EQ(path.GetPoint(1, false), (V{5, 0, 0}));
    EXPECT_EQ(path.GetPoint(1, true), (V{20, 0, 20})) << "scaled by 2, then at (10, 0, 20)";
    EXPECT_EQ(path.GetPoint(2, true), (V{10, 2, 30}));
    // Replaces the position only. The scale from the file stays, so x is now 5 * 2 + 0 = 10.
    path.SetPosition3D({0, 0, 0});
    EXPECT_EQ(path.GetPoint(1, true), (V{10, 0, 0}));

    // One index below the range 0..2 and one past it: each gives the zero vector and its own line
    // in the log.
    for (int i : {-1, 3})
        EXPECT_EQ(path.GetPoint(i, true), (V{0, 0, 0}));
    EXPECT_EQ(scene.log.Count("no point"), 2u);
}

// A model that does not load leaves every model class empty, logged, and still usable.
TEST(ModelLoad, MissingOrMalformedModelsLeaveUsableEmptyObjects)
{
    // Three ways to fail: no such file, a file that cannot be read as a model, and a good file
    // without the model asked for.
    struct SCase
    {
        const wchar_t* file;
        const wchar_t* model;
        const char* logged; // what the error names
    } cases[] = {
        {L"missing.QELM", L"Grey", "missing.QELM"},
        {L"broken.QELM", nullptr, "broken.QELM"},
        {L"scene.QELM", L"NoSuchModel", "NoSuchModel"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.logged);
        // A new scene for each case starts with an empty log, so the count of three below means
        // one error from each of the three classes.
        merrow::test::SNullScene scene;
        CStaticObject3D drawn(&scene.core);
        qelgame::CTriangleObject3D hit(&scene.core);
        qelgame::CPointObject3D points(&scene.core);
        // Each had a model before: a failed load replaces it with nothing.
        ASSERT_TRUE(drawn.LoadModel(L"scene.QELM", L"Grey", 8, nullptr));
        ASSERT_TRUE(hit.LoadModel(L"scene.QELT", L"T_Grey", 8, nullptr));
        ASSERT_TRUE(points.LoadModel(L"points.QELP", nullptr, 9, nullptr));

        EXPECT_FALSE(drawn.LoadModel(c.file, c.model, 8, nullptr));
        EXPECT_FALSE(hit.LoadModel(c.file, c.model, 8, nullptr));
        EXPECT_FALSE(points.LoadModel(c.file, c.model, 9, nullptr));
        EXPECT_GE(scene.log.Count(c.logged), 3u);
        EXPECT_NE(scene.log.Text().find("Error"), std::string::npos);

        scene.TakeDraws();
        drawn.Render();
        drawn.RenderAsOverlay(1);
        drawn.RenderTruncateTexture();
        drawn.RenderShadow(1, 1, 1);
        // With nothing to load or free, both calls still report success.
        EXPECT_EQ(drawn.Load(1), 0);
        EXPECT_EQ(drawn.UnLoad(3), 0);
        EXPECT_TRUE(scene.TakeDraws().empty());
        EXPECT_TRUE(drawn.GetAABBox(1).IsEmpty());

        float h = 0;
        // This point lies over the grey square loaded before, so a hit would mean that the old
        // triangles survived the failed load.
        EXPECT_EQ(hit.PickOrthoPointY({-80, 0, 0}, h), 0);
        EXPECT_FALSE(hit.IsCreateRegion());
        // Building a region without triangles is allowed and leaves it empty.
        hit.CreateRegion();
        EXPECT_TRUE(hit.GetRegion().IsEmpty());

        EXPECT_EQ(points.GetCountPoint(), 0);
        EXPECT_EQ(points.GetPoint(0, true), (V{0, 0, 0}));
    }
}

// A texture name that climbs out of the game root is refused even though the file is there; the
// model still loads and draws untextured.
TEST(ModelLoad, TextureOutsideTheSearchPathsIsRefused)
{
    const std::string root = merrow::test::ObjectFixtures() + "/escape";
    // Without this check the test would also pass if the file were simply missing, and would prove
    // nothing about the refusal.
    ASSERT_TRUE(std::filesystem::exists(root + "/../outside.png"));
    merrow::test::SNullScene scene(root);
    CStaticObject3D obj(&scene.core);
    ASSERT_TRUE(obj.LoadModel(L"escape.QELM", L"Escape", 8, nullptr));
    // The mesh keeps its texture slot, but the slot is empty.
    EXPECT_TRUE(obj.GetMesh()->GetTexture(0, 0).IsEmpty());
    EXPECT_GE(scene.log.Count("outside.png"), 1u);
    scene.TakeDraws();
    obj.Render();
    auto draws = scene.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture[0], 0u) << "drawn untextured";
}
