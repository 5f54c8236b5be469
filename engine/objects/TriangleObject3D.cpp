/*
 * Keeps a model's triangles in memory as a shape to pick against and draws nothing. LoadModel
 * copies them in model space; Build moves them by the current matrix into a region, either the
 * cached one that height queries use or the one CreateRegion fills on request.
 */
#include "engine/objects/TriangleObject3D.h"

#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"

namespace qelgame
{
CTriangleObject3D::CTriangleObject3D(CGameCore* core) : CBaseGeometryObject(core) {}

CTriangleObject3D::~CTriangleObject3D() = default;

bool CTriangleObject3D::LoadModel(const wchar_t* file, const wchar_t* modelName, int, void*)
{
    ClearModel();
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
    {
        QEL_LOG_ERROR(L"Hit model \"%s\" of \"%s\": no render system to read models through.",
                      modelName ? modelName : L"", file ? file : L"");
        return false;
    }
    auto models = rs->GetModelFile(file);
    if (!models)
        return false;
    const qelcore::SModelData* model = models->Find(modelName);
    if (!model)
    {
        QEL_LOG_ERROR(L"Hit model \"%s\" is not in \"%s\".", modelName ? modelName : L"", file ? file : L"");
        return false;
    }
    mTriangles = model->triangles;
    CGeometryRegion3D ground;
    // Stops at the first triangle that makes the region non-empty, as only the yes or no is kept.
    // The bound i + 2 skips an incomplete last triple: of 7 vertices, 0 to 5 form two triangles
    // and vertex 6 is ignored.
    for (std::size_t i = 0; i + 2 < mTriangles.size() && ground.IsEmpty(); i += 3)
        ground.AddTriangle(mTriangles[i], mTriangles[i + 1], mTriangles[i + 2]);
    mHasGround = !ground.IsEmpty();
    SetStoredTransform(model->transform);
    SetModelBox(model->box);
    LoadTransformForMesh();
    return true;
}

void CTriangleObject3D::Build(CGeometryRegion3D& out) const
{
    out.Clear();
    const qelmath::Mat4<float>& d = GetTempMatrix3D();
    for (std::size_t i = 0; i + 2 < mTriangles.size(); i += 3)
        out.AddTriangle(d.TransformPoint(mTriangles[i]), d.TransformPoint(mTriangles[i + 1]),
                        d.TransformPoint(mTriangles[i + 2]));
}

const CGeometryRegion3D& CTriangleObject3D::WorldTriangles()
{
    // Scenes pick every hit model every frame while most of them stand still: transform once per
    // placement rather than once per pick.
    if (!mPickValid || !(mPickMatrix == GetTempMatrix3D()))
    {
        Build(mPick);
        mPickMatrix = GetTempMatrix3D();
        mPickValid = true;
    }
    return mPick;
}

// Returns 1 when HighestAt finds a triangle at (p.x, p.z), with the height in h; p.y plays no
// part.
int CTriangleObject3D::PickOrthoPointY(const qelmath::Vec3<float>& p, float& h)
{
    if (mTriangles.empty())
        return 0;
    return WorldTriangles().HighestAt(p.x, p.z, h) ? 1 : 0;
}

void CTriangleObject3D::CreateRegion()
{
    // Rebuilt at each call without the matrix check, so after the object moves mRegion keeps the
    // old placement until the next call.
    Build(mRegion);
}

void CTriangleObject3D::ClearModel()
{
    mTriangles.clear();
    mHasGround = false;
    mPick.Clear();
    // Needed besides the matrix comparison: a new model at the same placement would otherwise
    // match mPickMatrix and be answered from the old cache.
    mPickValid = false;
    mRegion.Clear();
    ClearStoredTransform();
    SetModelBox({});
}

int CTriangleObject3D::Release()
{
    ClearModel();
    return CBaseGeometryObject::Release();
}
} // namespace qelgame
