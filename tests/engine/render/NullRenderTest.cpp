// The render system on the null device: what each draw is given, registries, wide factors.

#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

using namespace qelcore;
using merrow::test::CLogCapture;
using merrow::test::Params;
using Mat4f = qelmath::Mat4<float>;

namespace
{
// A render system on the null device, which keeps a record of the draws it is given instead of
// producing pixels. Tests issue calls between Begin and the checks, then read GetDrawRecords.
class NullRender : public ::testing::Test
{
protected:
    // The null device needs no window, hence the null handle.
    void SetUp() override { ASSERT_GE(rs.Init(nullptr, Params(1024, 768)), 0); }

    // Two triangles as a six-vertex list, 24 bytes a vertex: position 12, colour 4, uv 8. Corners
    // are repeated, not indexed. The first four vertices also serve as a strip in the draw test.
    std::vector<SVertex> Quad(D3DCOLOR colour = 0xFFFFFFFF)
    {
        return {{-1, 0, 1, colour, 0, 0}, {1, 0, 1, colour, 1, 0},  {-1, 0, -1, colour, 0, 1},
                {1, 0, 1, colour, 1, 0},  {1, 0, -1, colour, 1, 1}, {-1, 0, -1, colour, 0, 1}};
    }

    // Nothing hands this to the render system: its existence is what lets the loads find fixtures
    // by name. Declared before rs, so it is built first and destroyed last.
    qelfile::CFileSystem files{merrow::test::RenderFixtures()};
    CRenderSystem rs{ERenderDevice::Null};
};

// Reads vertex i of a record, at byte i * 24; i = 4 starts at byte 96. Records use this layout
// even when the draw supplied 20-byte vertices. The copy avoids reading an SVertex through a byte
// pointer, and i must be below the record's vertexCount.
SVertex VertexOf(const SDrawRecord& r, int i)
{
    SVertex v;
    std::memcpy(&v, r.vertexBytes.data() + static_cast<std::size_t>(i) * 24, 24);
    return v;
}
} // namespace

TEST(WideKoef, WidensTheShorterSideToTheOutputAspect)
{
    struct SCase
    {
        float w, h; // 2D area
        int bw, bh; // back buffer
        // Chooses which size gives the output aspect: the back buffer in a window, the desktop in
        // full screen. The last row tells them apart: its 800 x 600 back buffer would give kx =
        // 1.0667, its 5:4 desktop gives 1.
        int full;   // full screen
        int dw, dh; // desktop
        float kx, ky;
    } cases[] = {
        {1024, 768, 1024, 768, 0, 1920, 1080, 1.0f, 1.0f},    // 4:3 in 4:3
        {1280, 768, 1067, 600, 0, 1366, 768, 1.0670f, 1.0f},  // the 1067 x 600 window
        {1024, 768, 1024, 768, 1, 1920, 1080, 1.3333f, 1.0f}, // full screen: the desktop's aspect
        {1280, 720, 1024, 768, 0, 1280, 720, 1.0f, 1.3333f},  // a wide area on a 4:3 output
        {1280, 1024, 800, 600, 1, 1280, 1024, 1.0f, 1.0f},    // 5:4 desktop, 5:4 area
    };
    for (const auto& c : cases)
    {
        CRenderSystem rs(ERenderDevice::Null);
        ASSERT_GE(rs.Init(nullptr, Params(c.bw, c.bh, c.full)), 0);
        rs.SetDesktopSize(c.dw, c.dh);
        rs.Set2DSizeInfo(c.w, c.h);
        // Comes after the three sizes are set, since the factors are worked out from them here.
        rs.UpdateWideKoef();
        EXPECT_NEAR(rs.GetWideKoefX(), c.kx, 1e-3) << c.w << "x" << c.h << " on " << c.bw << "x" << c.bh;
        EXPECT_NEAR(rs.GetWideKoefY(), c.ky, 1e-3) << c.w << "x" << c.h << " on " << c.bw << "x" << c.bh;
        // The field of view stays the plain 2D area; the wide factors are not multiplied into it.
        EXPECT_EQ(rs.GetFovX(), c.w);
        EXPECT_EQ(rs.GetFovY(), c.h);
    }
}

// Three draws with state changed between them. A record has to keep the state as it was at its own
// call, so later changes must not show in earlier records.
TEST_F(NullRender, DrawsAreRecordedInCallOrderWithTheStateOfEachCall)
{
    ASSERT_GE(rs.GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml"), 0);
    int additive = rs.GetRenderSetingID(L"MT_PARTICLE_OVERLAY");
    // Id 0 is the built-in setting that unknown names fall back to, so anything above 0 proves
    // that the name was found in the file.
    ASSERT_GT(additive, 0);
    CTexture tex;
    ASSERT_GE(rs.LoadTexture(L"quad_tex.png", tex), 0);
    auto quad = Quad(0x80FFFFFF);

    ASSERT_GE(rs.Begin(), 0);
    rs.SetZEnable(1);
    rs.SetTransform(D3DTS_WORLD, Mat4f::Translation({5, 6, 7}));
    rs.BindDeclaration(rs.GetDeclarationID(L"XYZDiffuseTex1"));
    rs.BindTexture(0, tex);
    rs.BindRenderSeting(additive);
    EXPECT_GE(rs.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), 24), 0);

    rs.SetZEnable(0);
    rs.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO); // overrides the bound setting's factor
    // Switches to the 2D path as well as setting the world matrix: the record then has render2D
    // set and the 2D projection.
    rs.SetTransform3DWorld2D(Mat4f::Identity());
    // A strip of 2 triangles reads 2 + 2 = 4 vertices, so the last two of the six are ignored. The
    // list above read 2 * 3 = 6.
    EXPECT_GE(rs.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), 24), 0);

    rs.BindRenderSeting(-7); // invalid: the built-in alpha blending, overrides gone
    // Has to follow the bind, which drops earlier overrides. Depth testing is still off from
    // SetZEnable(0), so the record shows a depth write without a depth test.
    rs.SetRenderState(D3DRS_ZWRITEENABLE, 1);
    D3DMATERIAL9 grey{{0.5f, 0.5f, 0.5f, 0.25f}, {}, {}, {}, 0};
    rs.SetMaterial(grey);
    rs.BindDeclaration(rs.GetDeclarationID(L"xyztex1"));
    // Five floats make the 20-byte stride of the xyztex1 declaration, which has no colour.
    struct
    {
        float x, y, z, u, v;
    } plain[3] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}};
    EXPECT_GE(rs.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, plain, 20), 0);

    const auto& r = rs.GetDrawRecords();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].info.settingId, additive);
    EXPECT_EQ(r[0].srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(r[0].dstBlend, D3DBLEND_ONE);
    EXPECT_TRUE(r[0].depthTest);
    EXPECT_FALSE(r[0].depthWrite); // the setting turns depth writes off
    EXPECT_FALSE(r[0].info.render2D);
    EXPECT_EQ(r[0].world.GetTranslation(), (qelmath::Vec3<float>{5, 6, 7}));
    EXPECT_EQ(r[0].info.texture[0], L"quad_tex.png");
    EXPECT_NE(r[0].texture[0], 0u);
    EXPECT_EQ(r[0].primCount, 2);
    EXPECT_EQ(r[0].vertexCount, 6);
    EXPECT_EQ(VertexOf(r[0], 4).u, 1.0f);

    EXPECT_EQ(r[1].dstBlend, D3DBLEND_ZERO);
    EXPECT_FALSE(r[1].depthTest);
    EXPECT_TRUE(r[1].info.render2D);
    EXPECT_EQ(r[1].vertexCount, 4);
    EXPECT_EQ(r[1].projection, rs.Get2DProjectionMatrix());

    // The invalid id -7 is recorded as 0, the setting that was really used.
    EXPECT_EQ(r[2].info.settingId, 0);
    EXPECT_EQ(r[2].srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(r[2].dstBlend, D3DBLEND_INVSRCALPHA);
    EXPECT_FALSE(r[2].depthTest);
    EXPECT_TRUE(r[2].depthWrite);
    EXPECT_EQ(r[2].colour, (qelmath::Vec4<float>{0.5f, 0.5f, 0.5f, 0.25f})); // no colour: the material
    // Vertices without a colour are widened to the 24-byte layout with opaque white, which leaves
    // the material's colour unchanged when the two are multiplied.
    EXPECT_EQ(VertexOf(r[2], 1).colour, 0xFFFFFFFFu);
    EXPECT_EQ(VertexOf(r[2], 2).v, 1.0f);

    rs.Begin(); // a new frame forgets the old draws
    EXPECT_TRUE(rs.GetDrawRecords().empty());
}

// Draws one mesh five ways and checks which alpha factors and depth rules each way applies.
// Material alpha and mesh alpha are both 0.5, so a factor left out or applied twice changes the
// result.
TEST_F(NullRender, MeshVariantsCarryTheirAlphaDepthAndColourRules)
{
    CMesh mesh;
    ASSERT_GE(rs.LoadMesh(L"quad.QELM", mesh, L"Quad"), 0);
    D3DMATERIAL9 m = mesh.GetD3DMaterial(0);
    m.Diffuse = {1, 1, 1, 0.5f};
    // The material was fetched into a local, so the change takes effect when it is set back.
    mesh.SetD3DMaterial(0, m);
    mesh.SetAlphaAll(0.5f);
    CTexture other;
    ASSERT_GE(rs.CreateTexture(other, 4, 4), 0);
    rs.BindTexture(0, other);
    // Off for the whole test, so any depth test in the records below comes from the draw mode or
    // its options.
    rs.SetZEnable(0);

    rs.Begin();
    rs.RenderMesh(mesh);
    rs.RenderMeshEx(mesh, 1, 0, 0, 0, 1); // bound texture, the render system's (white) material

    // One options object serves the three draws, so objectAlpha and the overlay fields stay set in
    // the later modes too.
    SMeshDrawOptions o;
    o.objectAlpha = 0.5f;
    o.mode = EDrawMode::Overlay;
    o.overlayAlpha = 2.0f;
    o.overlayDepthTest = true;
    rs.RenderMeshWith(mesh, o);
    o.mode = EDrawMode::DepthOnly;
    rs.RenderMeshWith(mesh, o);
    o.mode = EDrawMode::Shadow;
    o.shadowOffset = {3, 0, -4};
    o.shadowColour = {0.1f, 0.2f, 0.3f, 0.5f};
    rs.RenderMeshWith(mesh, o);

    const auto& r = rs.GetDrawRecords();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_FLOAT_EQ(r[0].colour.w, 0.25f); // material 0.5 x mesh 0.5
    EXPECT_EQ(r[0].info.texture[0], L"quad_tex.png");
    EXPECT_EQ(r[0].primCount, 2);
    EXPECT_FALSE(r[0].depthTest || r[0].depthWrite);

    // Neither the mesh's material nor its alpha takes part here; with them the result would be
    // 0.25.
    EXPECT_FLOAT_EQ(r[1].colour.w, 1.0f);
    EXPECT_EQ(r[1].info.texture[0], L"");
    EXPECT_EQ(r[1].texture[0], other.Resident());

    EXPECT_EQ(r[2].info.mode, EDrawMode::Overlay);
    EXPECT_EQ(r[2].srcBlend, D3DBLEND_ONE);
    EXPECT_EQ(r[2].dstBlend, D3DBLEND_ONE);
    EXPECT_FLOAT_EQ(r[2].colour.w, 0.25f); // 0.5 x 0.5 x object 0.5 x overlay 2
    EXPECT_TRUE(r[2].depthTest);
    EXPECT_FALSE(r[2].depthWrite);

    EXPECT_EQ(r[3].info.mode, EDrawMode::DepthOnly);
    EXPECT_FALSE(r[3].colourWrite);
    // Depth-only drawing turns test and write on by itself, despite SetZEnable(0), because a mask
    // that wrote no depth would cut nothing.
    EXPECT_TRUE(r[3].depthTest && r[3].depthWrite);
    EXPECT_FLOAT_EQ(r[3].alphaRef, 0.5f);

    EXPECT_EQ(r[4].info.mode, EDrawMode::Shadow);
    // Just the offset. The model's stored transform, a translation by (100, 0, 50), is not applied
    // by drawing; a caller that wants it has to set it as the world matrix.
    EXPECT_EQ(r[4].world.GetTranslation(), (qelmath::Vec3<float>{3, 0, -4}));
    // 0.5 * 0.5 = 0.25. Material and mesh alpha are left out; with them it would be 0.0625.
    EXPECT_EQ(r[4].colour, (qelmath::Vec4<float>{0.1f, 0.2f, 0.3f, 0.25f})); // a x object alpha
}

TEST_F(NullRender, RenderSettingsByNameWithOverridesAndFallback)
{
    CLogCapture log;
    auto* sm = rs.GetRenderSetingsManager();
    ASSERT_GE(sm->LoadSetingsFromXml(L"BaseSetings.xml"), 0);
    // Names are matched without regard to case, so both spellings must give the same id.
    int luchi = rs.GetRenderSetingID(L"mt_luchi_pil");
    EXPECT_EQ(luchi, rs.GetRenderSetingID(L"MT_LUCHI_PIL"));
    EXPECT_EQ(sm->GetSeting(luchi).stage1, EStage1Op::Modulate);
    EXPECT_EQ(sm->GetSeting(luchi).dstBlend, D3DBLEND_ONE);

    EXPECT_EQ(rs.GetRenderSetingID(L"NO_SUCH_SETTING"), 0);
    EXPECT_EQ(rs.GetRenderSetingID(L"no_such_setting"), 0);
    // Both spellings of the unknown name count as one, and the miss is logged once. A lookup
    // repeated in every frame therefore does not flood the log.
    EXPECT_EQ(log.Count("NO_SUCH_SETTING"), 1u);

    // A later file overrides a name in place (its id stays), adds new ones, and a malformed one
    // changes nothing.
    EXPECT_GE(sm->LoadSetingsFromText(R"(<S><Seting Name="MT_LUCHI_PIL" SrcBlend="ONE" DestBlend="ZERO"
        Cull="CCW" ZTest="OFF" AlphaTest="0.25" Filter="POINT" Wrap="CLAMP" Stage1="ADD"/>
        <Seting Name="NEW_ONE" SrcBlend="7" DestBlend="bogus"/></S>)",
                                      L"later.xml"),
              0);
    // Looked up by the id from before the second load, to show that ids already handed out now
    // reach the new values.
    const SRenderSeting& s = sm->GetSeting(luchi);
    EXPECT_EQ(rs.GetRenderSetingID(L"MT_LUCHI_PIL"), luchi);
    EXPECT_EQ(s.srcBlend, D3DBLEND_ONE);
    EXPECT_EQ(s.dstBlend, D3DBLEND_ZERO);
    EXPECT_EQ(s.cull, 2);
    EXPECT_EQ(s.zTest, 0);
    // The text gives no ZWrite attribute; -1 marks a state that the setting leaves alone, as
    // opposed to 0 for off.
    EXPECT_EQ(s.zWrite, -1);
    EXPECT_FLOAT_EQ(s.alphaTest, 0.25f);
    EXPECT_EQ(s.filter, 0);
    EXPECT_EQ(s.wrap, 0);
    EXPECT_EQ(s.stage1, EStage1Op::Add);
    const SRenderSeting& n = sm->GetSeting(rs.GetRenderSetingID(L"NEW_ONE"));
    // A blend factor may be given as a number in place of a name.
    EXPECT_EQ(n.srcBlend, 7);
    // An unknown blend name costs just that field: it takes the default factor and is logged,
    // while the rest of the setting is kept.
    EXPECT_EQ(n.dstBlend, D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(log.Count("bogus"), 1u);

    int count = sm->GetCount();
    // The text ends inside an element. The second argument is the name under which the error
    // appears in the log.
    EXPECT_LT(sm->LoadSetingsFromText("<S><Seting Name=\"X\"", L"broken.xml"), 0);
    EXPECT_LT(sm->LoadSetingsFromXml(L"missing.xml"), 0);
    EXPECT_EQ(sm->GetCount(), count);
    EXPECT_NE(log.Text().find("broken.xml"), std::string::npos);
    EXPECT_NE(log.Text().find("missing.xml"), std::string::npos);
}

// Covers lookups and draws that have to be turned down. A refused draw returns a negative result
// and leaves no record, so the one valid draw is the single entry at the end.
TEST_F(NullRender, DeclarationsAndImmediateDrawsThatCannotDraw)
{
    CLogCapture log;
    EXPECT_EQ(rs.GetDeclarationID(L"XYZDiffuseTex1"), 0);
    EXPECT_EQ(rs.GetDeclarationID(L"xyzTEX1"), 1);
    EXPECT_EQ(rs.GetDeclarationID(L"XYZNormal"), 2);
    // An unknown declaration gives -1, unlike an unknown render setting, which falls back to the
    // usable id 0.
    EXPECT_EQ(rs.GetDeclarationID(L"XYZ"), -1);
    EXPECT_EQ(rs.GetDeclarationID(nullptr), -1);

    auto quad = Quad();
    rs.Begin();
    // The XYZNormal declaration has an id but cannot be used for immediate draws.
    rs.BindDeclaration(2);
    EXPECT_LT(rs.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), 24), 0);
    rs.BindDeclaration(0);
    EXPECT_LT(rs.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad.data(), 20), 0); // stride too short
    EXPECT_LT(rs.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), 0);                 // no stream
    CVertexBuffer vb;
    ASSERT_GE(rs.CreateVertexBuffer(vb, 6 * 24), 0);
    // The buffer is filled between Lock and Unlock, with 6 * 24 = 144 bytes, exactly its size.
    std::memcpy(vb.Lock(), quad.data(), 6 * 24);
    vb.Unlock();
    rs.SetVertexBuffer(0, vb, 0);
    // The start is counted in vertices: two triangles from vertex 3 need vertices 3 to 8, and the
    // buffer ends at 5. One triangle needs 3 to 5 and just fits.
    EXPECT_LT(rs.DrawPrimitive(D3DPT_TRIANGLELIST, 3, 2), 0); // past the end
    EXPECT_GE(rs.DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), 0);
    ASSERT_EQ(rs.GetDrawRecords().size(), 1u);
    // Vertex 3 of the quad has x = 1 and vertex 0 has x = -1, so this tells whether the start was
    // honoured.
    EXPECT_EQ(VertexOf(rs.GetDrawRecords()[0], 0).x, 1.0f); // from the fourth vertex
    EXPECT_GE(log.Count("refused"), 3u);
}

// Loads text and binary containers and checks what is kept apart: vertices, boxes and triangles
// stay in model space, while the node's placement is returned separately as a transform.
TEST_F(NullRender, ModelContainersGiveModelsTransformsTrianglesAndPoints)
{
    EXPECT_EQ(rs.GetCountModel(L"quad.QELM"), 3);
    EXPECT_EQ(rs.GetCountModel(L"QUAD.qelm"), 3); // logical names ignore case

    CMesh mesh;
    ASSERT_GE(rs.LoadMesh(L"quad.QELM", mesh, nullptr), 0); // no name: the first model
    EXPECT_EQ(mesh.GetNameModel(), L"Quad");
    ASSERT_EQ(mesh.GetSubMeshCount(), 1);
    EXPECT_EQ(mesh.GetSubMesh(0).vertexCount, 6);
    EXPECT_EQ(mesh.GetTexture(0, 0).GetFileName(), L"quad_tex.png");
    EXPECT_EQ(mesh.GetTexture(0, 0).GetWidth(), 2);
    // The node sits at (100, 0, 50), yet the box below stays centred on the origin: loading does
    // not move the vertices.
    EXPECT_EQ(mesh.GetTransform().GetTranslation(), (qelmath::Vec3<float>{100, 0, 50}));
    EXPECT_EQ(mesh.GetBox().min, (qelmath::Vec3<float>{-50, 0, -50}));
    EXPECT_EQ(mesh.GetBox().max, (qelmath::Vec3<float>{50, 0, 50}));
    // Vertex 0 is the top-left corner with uv (0, 0).
    const auto* v = reinterpret_cast<const SVertex*>(mesh.GetSubMesh(0).vertices.Bytes());
    EXPECT_EQ(v[0].x, -50.0f);
    EXPECT_EQ(v[0].z, 50.0f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].v, 0.0f);

    // The binary container holds the same model.
    CMesh bin;
    ASSERT_GE(rs.LoadMesh(L"quad_bin.QELM", bin, L"Quad"), 0);
    ASSERT_EQ(bin.GetSubMeshCount(), 1);
    // Byte for byte over 6 * 24 = 144 bytes, so positions, colours and uvs must match exactly
    // between the two container forms.
    EXPECT_EQ(std::memcmp(bin.GetSubMesh(0).vertices.Bytes(), mesh.GetSubMesh(0).vertices.Bytes(), 6 * 24),
              0);
    EXPECT_TRUE(bin.GetTexture(0, 0).SameTexture(mesh.GetTexture(0, 0))); // one texture per file

    CMesh colour;
    ASSERT_GE(rs.LoadMesh(L"quad.QELM", colour, L"QuadColour"), 0);
    const auto* c = reinterpret_cast<const SVertex*>(colour.GetSubMesh(0).vertices.Bytes());
    EXPECT_EQ(c[0].colour, 0xFFFF0000u); // red top-left
    EXPECT_EQ(c[1].colour, 0xFF00FF00u);
    EXPECT_TRUE(colour.GetTexture(0, 0).IsEmpty());

    qelmath::Mat4<float> t;
    EXPECT_TRUE(rs.GetMatrixTransform(L"", t, L"quad.QELM", L"Mask"));
    // The node's scale of 2 appears in its matrix and must not appear in the box below, where it
    // would turn 50 into 100.
    EXPECT_EQ(t.m[0][0], 2.0f);
    qelmath::AABBox3<float> box;
    EXPECT_TRUE(rs.GetAABBox(L"quad.QELM", L"Mask", box));
    EXPECT_EQ(box.max.x, 50.0f); // model space: the node's scale is not in it

    // The hit model: indexed triangles in model space and the stored transform.
    auto hit = rs.GetModelFile(L"hit.QELT");
    ASSERT_TRUE(hit);
    const SModelData* l = hit->Find(L"Hit_L");
    ASSERT_NE(l, nullptr);
    // Indices are already resolved into a flat list of corners, three to a triangle: 18 corners
    // are 6 triangles.
    EXPECT_EQ(l->triangles.size(), 18u);
    EXPECT_EQ(l->triangles[2], (qelmath::Vec3<float>{30, 3, 30}));
    EXPECT_EQ(l->transform.GetTranslation(), (qelmath::Vec3<float>{-30, 0, -30}));

    CMeshPoint points;
    ASSERT_GE(rs.LoadMesh(L"points.QELP", points, L"Points"), 0);
    ASSERT_EQ(points.GetCountPoint(), 5);
    // With false the point is returned as stored; with true it goes through the transforms of its
    // node and the node's parent.
    EXPECT_EQ(points.GetPoint(2, false), (qelmath::Vec3<float>{0, 5, 20}));
    // Under its parent's quarter turn about y: (x, y, z) -> (z, y, -x) after the child's translation.
    auto near = [](qelmath::Vec3<float> a, qelmath::Vec3<float> b) { return (a - b).Length() < 1e-3f; };
    // Stored (0, 5, 20) plus the child's translation (100, 0, 200) is (100, 5, 220), and the
    // quarter turn makes that (220, 5, -100). Turning before translating would give a different
    // point. The comparison is approximate because the rotation is computed in floats.
    EXPECT_PRED2(near, points.GetPoint(2, true), (qelmath::Vec3<float>{220, 5, -100}));
    // The list holds transformed points, as GetPoint gives them with true.
    EXPECT_PRED2(near, points.GetListPoint()[4], (qelmath::Vec3<float>{205, 4, -103}));
    EXPECT_TRUE(rs.GetMatrixTransform(L"points.QELP", L"Group", t)); // a named node without a mesh
    EXPECT_PRED2(near, t.TransformPoint({1, 0, 0}), (qelmath::Vec3<float>{0, 0, -1}));
    // Group can be looked up for its transform but has no mesh, so it does not count as a model.
    EXPECT_EQ(rs.GetCountModel(L"points.QELP"), 1);
    // Five points have indices 0 to 4. Index 5 gives the zero vector and not a failure, so callers
    // have to check the count themselves.
    EXPECT_EQ(points.GetPoint(5, true), (qelmath::Vec3<float>{0, 0, 0}));
}

// Clone(2) shares the vertex buffers and Clone(0) copies them. In both cases alpha and render
// settings belong to the copy, and textures remain shared.
TEST_F(NullRender, MeshCopiesShareBuffersAndOwnTheirLooks)
{
    CMesh mesh;
    ASSERT_GE(rs.LoadMesh(L"quad.QELM", mesh, L"Quad"), 0);
    CMesh shared = mesh.Clone(2);
    CMesh deep = mesh.Clone(0);
    shared.SetAlphaAll(0.25f);
    shared.SetRenderSeting(0, 3);
    EXPECT_EQ(mesh.GetAlpha(), 1.0f);
    EXPECT_EQ(mesh.GetRenderSeting(0), 0);

    CVertexBuffer vb = mesh.GetSubMesh(0).vertices; // another handle to the same buffer
    auto* v = static_cast<SVertex*>(vb.Lock());
    ASSERT_NE(v, nullptr);
    // Written through one handle and then read through both clones: the sharing one sees -77, the
    // deep one keeps -50.
    v[0].x = -77;
    vb.Unlock();
    EXPECT_EQ(reinterpret_cast<const SVertex*>(shared.GetSubMesh(0).vertices.Bytes())[0].x, -77.0f);
    EXPECT_EQ(reinterpret_cast<const SVertex*>(deep.GetSubMesh(0).vertices.Bytes())[0].x, -50.0f);
    EXPECT_TRUE(deep.GetTexture(0, 0).SameTexture(mesh.GetTexture(0, 0)));

    // Freed GPU copies come back at the next draw.
    mesh.UnLoad(0x3);
    EXPECT_FALSE(mesh.GetTexture(0, 0).IsLoaded());
    rs.Begin();
    // Drawing is what brings the texture back; the test makes no explicit Load call after UnLoad.
    rs.RenderMesh(mesh);
    ASSERT_EQ(rs.GetDrawRecords().size(), 1u);
    EXPECT_NE(rs.GetDrawRecords()[0].texture[0], 0u);
    EXPECT_TRUE(mesh.GetTexture(0, 0).IsLoaded());
}

// Feeds missing, cut-off and inconsistent files to the loaders. A file that cannot be read fails
// the call, a bad part inside a readable file is dropped and the rest loads, and in both cases the
// log has to name the culprit.
TEST_F(NullRender, BadFilesFailWithALoggedErrorAndLeaveNothingDangling)
{
    CLogCapture log;
    merrow::test::TempDir tmp;
    // Binary mode keeps the bytes as given, which matters for the container header with its zero
    // bytes.
    auto write = [&](const std::string& name, const std::string& text)
    { std::ofstream(tmp / name, std::ios::binary) << text; };
    // Adds the temporary directory to the places searched. The files are written after this line
    // and still found, so lookups must see files that appear later.
    qelfile::CFileSystem local(tmp.Str());
    std::string glb = "glTF";
    // The explicit length 8 is needed because the literal contains zero bytes and would otherwise
    // end after its first. The last four bytes are 0x40 in little-endian order, 64, while the file
    // is 4 + 8 = 12 bytes long.
    glb += std::string("\x02\x00\x00\x00\x40\x00\x00\x00", 8); // claims 64 bytes, has 12
    write("truncated.QELM", glb);
    write("broken.QELM", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [");
    write("notes.png", "this is not an image");
    // Indices past the vertices, a texture outside the search paths and one that is missing.
    write("odd.QELM", R"({"asset":{"version":"2.0"},
      "nodes":[{"name":"Bad","mesh":0},{"name":"Far","mesh":1},{"name":"Gone","mesh":2}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]},
                {"primitives":[{"attributes":{"POSITION":0},"material":0}]},
                {"primitives":[{"attributes":{"POSITION":0},"material":1}]}],
      "materials":[{"name":"A","pbrMetallicRoughness":{"baseColorTexture":{"index":0}}},
                   {"name":"B","pbrMetallicRoughness":{"baseColorTexture":{"index":1}}}],
      "textures":[{"source":0},{"source":1}],
      "images":[{"uri":"../outside.png"},{"uri":"nowhere.png"}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
      "buffers":[{"byteLength":44,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIA/AAAJAAEAAAA="}]})");

    CMesh mesh;
    // Starts as a recognisable translation, so that a failed lookup which reset or half-filled it
    // would show.
    qelmath::Mat4<float> t = Mat4f::Translation({1, 2, 3});
    for (const wchar_t* name : {L"absent.QELM", L"truncated.QELM", L"broken.QELM"})
    {
        EXPECT_EQ(rs.GetCountModel(name), 0) << name;
        EXPECT_LT(rs.LoadMesh(name, mesh, L"Quad"), 0) << name;
        EXPECT_TRUE(mesh.IsEmpty());
        EXPECT_FALSE(rs.GetMatrixTransform(L"", t, name, L"Quad"));
        EXPECT_EQ(t.GetTranslation(), (qelmath::Vec3<float>{1, 2, 3})); // untouched
    }
    EXPECT_NE(log.Text().find("absent.QELM"), std::string::npos);
    EXPECT_NE(log.Text().find("truncated.QELM"), std::string::npos);
    EXPECT_NE(log.Text().find("broken.QELM"), std::string::npos);

    // Counting goes by the models in the file, so the three are counted although none of them is
    // sound.
    EXPECT_EQ(rs.GetCountModel(L"odd.QELM"), 3);
    EXPECT_GE(rs.LoadMesh(L"odd.QELM", mesh, L"Bad"), 0);
    EXPECT_EQ(mesh.GetSubMeshCount(), 0); // the bad primitive is skipped
    EXPECT_NE(log.Text().find("index past the vertices"), std::string::npos);
    // A name that is not in the file fails, whereas a null name picks the first model.
    EXPECT_LT(rs.LoadMesh(L"odd.QELM", mesh, L"NoSuchModel"), 0);
    for (const wchar_t* name : {L"Far", L"Gone"})
    {
        // A texture that cannot be used does not fail the mesh: it loads with its geometry and an
        // empty texture. Far refers to a path outside the search directories, Gone to a file that
        // does not exist.
        ASSERT_GE(rs.LoadMesh(L"odd.QELM", mesh, name), 0);
        ASSERT_EQ(mesh.GetSubMeshCount(), 1);
        EXPECT_TRUE(mesh.GetTexture(0, 0).IsEmpty()) << "drawn untextured";
    }
    EXPECT_NE(log.Text().find("outside.png"), std::string::npos);
    EXPECT_NE(log.Text().find("nowhere.png"), std::string::npos);

    CTexture tex;
    EXPECT_LT(rs.LoadTexture(L"notes.png", tex), 0);
    EXPECT_TRUE(tex.IsEmpty());
    EXPECT_LT(rs.LoadTexture(L"missing.png", tex), 0);
    // Deferred decoding fails at the first use, once, and the texture stays inert.
    EXPECT_GE(rs.LoadTexture(L"notes.png", tex, 0), 0);
    // The load above succeeded because its last argument 0 put off decoding. The error surfaces
    // here, and the second call has to fail in the same way.
    EXPECT_LT(tex.Load(), 0);
    EXPECT_LT(tex.Load(), 0);
    EXPECT_EQ(tex.Lock().pBits, nullptr);
    // Starting at -1 shows that the zeros below were written by the call.
    int w = -1, h = -1;
    rs.GetTextureRealSize(tex, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// Handles may outlive the render system that made them. After Release, calls on them fail or do
// nothing, and starting the same render system again does not revive them.
TEST_F(NullRender, TexturesFromMemoryLockAndSurviveTheirRenderSystemAsInertHandles)
{
    CTexture dyn;
    ASSERT_GE(rs.CreateTexture(dyn, 3, 2), 0);
    D3DLOCKED_RECT r = dyn.Lock(D3DLOCK_NOSYSLOCK);
    ASSERT_NE(r.pBits, nullptr);
    // Three pixels of 4 bytes give 12 bytes a row, without padding.
    EXPECT_EQ(r.Pitch, 12);
    EXPECT_EQ(static_cast<std::uint8_t*>(r.pBits)[5], 0); // starts zero
    static_cast<std::uint8_t*>(r.pBits)[5] = 9;
    dyn.Unlock();
    EXPECT_EQ(dyn.GetFormat(), D3DFMT_A8R8G8B8);

    CTexture file;
    // The arguments 1 and 0 ask for decoding now and for no pixel copy to be kept, which is why
    // the lock below has to read the file again.
    ASSERT_GE(rs.LoadTexture(L"mask.tga", file, 1, 0), 0);
    r = file.Lock();
    ASSERT_NE(r.pBits, nullptr); // decoded again for the lock
    const auto* px = static_cast<const std::uint8_t*>(r.pBits);
    EXPECT_EQ(px[3], 255); // BGRA: the left texel opaque
    EXPECT_EQ(px[7], 0);   // the right one transparent
    file.Unlock();
    float u = 0, v = 0;
    CTexture real;
    // u and v are the parts of the texture that the image covers; 1 and 1 mean it fills the
    // texture completely.
    EXPECT_GE(rs.LoadTextureReal(L"quad_tex.png", real, u, v), 0);
    EXPECT_EQ(u, 1.0f);
    EXPECT_EQ(v, 1.0f);

    CMesh mesh;
    ASSERT_GE(rs.LoadMesh(L"quad.QELM", mesh, L"Quad"), 0);
    // Called while dyn, file, real and mesh still hold resources, which is the case under test.
    rs.Release();
    EXPECT_LT(dyn.Load(), 0);
    EXPECT_EQ(dyn.Resident(), 0u);
    rs.RenderMesh(mesh);
    EXPECT_LT(rs.Begin(), 0);
    EXPECT_TRUE(rs.GetDrawRecords().empty());
    // Unloading a mesh whose render system has gone still reports success, so clean-up code may
    // run in either order.
    EXPECT_GE(mesh.UnLoad(0x3), 0);
    // A render system started again makes new resources; the old handles stay inert.
    ASSERT_GE(rs.Init(nullptr, Params(640, 480)), 0);
    // The render system is the same object as before, but this handle belonged to its earlier run
    // and must not pick up a resource of the new one.
    EXPECT_LT(dyn.Load(), 0);
    CTexture fresh;
    EXPECT_GE(rs.CreateTexture(fresh, 2, 2), 0);
    EXPECT_NE(fresh.Resident(), 0u);
}

// Files store RGBA, while callers who lock a texture expect BGRA. The red texel 255, 0, 0, 128
// must read 0, 0, 255, 128, and the blue one 255, 0, 0, 200; alpha stays in fourth place.
TEST(TexturePixels, FilesUploadInDecodedOrderAndLockInTheGamesBgraOrder)
{
    merrow::test::TempDir dir;
    // One red and one blue texel, half transparent.
    ASSERT_TRUE(qelcore::WritePng((dir / "rb.png").string(), 2, 1, {255, 0, 0, 128, 0, 0, 255, 200}));
    qelfile::CFileSystem files{dir.Str()};
    CRenderSystem rs{ERenderDevice::Null};
    ASSERT_GE(rs.Init(nullptr, Params(64, 64)), 0);
    // Runs once with the decoded pixels kept and once with them dropped. The two reach the locked
    // bytes by different routes and have to give the same order.
    for (int keepPixels : {1, 0})
    {
        SCOPED_TRACE(keepPixels);
        CTexture tex;
        // Asks for RB.PNG although the file is rb.png, so this also relies on names ignoring case.
        ASSERT_GE(rs.LoadTexture(L"RB.PNG", tex, 1, keepPixels), 0);
        for (int lock = 0; lock < 2; ++lock) // a second lock must not swap the bytes back
        {
            D3DLOCKED_RECT r = tex.Lock();
            ASSERT_NE(r.pBits, nullptr);
            const auto* px = static_cast<const std::uint8_t*>(r.pBits);
            // Widened to int so that a failure prints numbers and not characters.
            EXPECT_EQ(std::vector<int>(px, px + 8), (std::vector<int>{0, 0, 255, 128, 255, 0, 0, 200}));
            tex.Unlock();
        }
    }
}
