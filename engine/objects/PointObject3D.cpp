/*
 * Reads a named point set through the render system and answers its points raw or under the
 * object's current matrix. Each load clears the old set first and fills in transform and box only
 * after a successful read, so a failure leaves neither behind from the previous model.
 */
#include "engine/objects/PointObject3D.h"

#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"

namespace qelgame
{
CPointObject3D::CPointObject3D(CGameCore* core) : CBaseGeometryObject(core) {}

CPointObject3D::~CPointObject3D() = default;

bool CPointObject3D::LoadModel(const wchar_t* file, const wchar_t* modelName, int flags, void* data)
{
    ClearModel();
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
    {
        QEL_LOG_ERROR(L"Point set \"%s\" of \"%s\": no render system to read models through.",
                      modelName ? modelName : L"", file ? file : L"");
        return false;
    }
    if (rs->LoadMesh(file, mPoints, modelName, flags, data) < 0)
        return false;
    // The stored transform must be set before LoadTransformForMesh, which places the object by it.
    SetStoredTransform(mPoints.GetTransform());
    SetModelBox(mPoints.GetBox());
    LoadTransformForMesh();
    return true;
}

qelmath::Vec3<float> CPointObject3D::GetPoint(int i, bool transformed) const
{
    // With 4 points, indices 0 to 3 pass; an empty set rejects every index.
    if (i < 0 || i >= mPoints.GetCountPoint())
    {
        QEL_LOG_WARNING(L"Point set \"%s\": no point %d (it has %d).", mPoints.GetNameModel().c_str(), i,
                        mPoints.GetCountPoint());
        return {0, 0, 0};
    }
    qelmath::Vec3<float> p = mPoints.GetPoint(i, false);
    return transformed ? GetTempMatrix3D().TransformPoint(p) : p;
}

void CPointObject3D::ClearModel()
{
    mPoints.Release();
    ClearStoredTransform();
    SetModelBox({});
}

int CPointObject3D::Release()
{
    ClearModel();
    return CBaseGeometryObject::Release();
}
} // namespace qelgame
