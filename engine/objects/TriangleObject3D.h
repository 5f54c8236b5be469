#pragma once
// CTriangleObject3D: a hit model. It holds the triangles of one model of a container (.QELT, or
// .QELM) and answers what lies under the cursor: a ray parallel to -y through a ground point tested
// against every triangle under the object's current drawing matrix D, so picks follow position,
// rotation, scale and the scene's back matrix (world matrix). Hit models are never drawn and pick
// whether visible or not.
//
// The pick region (CreateRegion) is the same triangles projected on the ground, kept for emitters
// that spawn inside the model's outline.

#include "engine/math/Mat4.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/GeometryRegion3D.h"

#include <vector>

namespace qelgame
{
class CTriangleObject3D : public CBaseGeometryObject
{
public:
    explicit CTriangleObject3D(CGameCore* core);
    ~CTriangleObject3D() override;

    // Loads the triangles and the stored transform of the named model (null or empty: the first)
    // through the Models category, then places the object at the model's home
    // (LoadTransformForMesh). A second call replaces the model. False (logged) when the file or the
    // model is missing or unreadable; the object then has no triangles and picks nothing.
    bool LoadModel(const wchar_t* file, const wchar_t* modelName, int flags, void* data);

    // Non-zero when the vertical ray through (p.x, p.z) hits a triangle: (x, z) inside or on the
    // edge of its x-z projection under D (projections without area never hit). h becomes the
    // highest interpolated y (larger is nearer the viewer); on a miss h is untouched. 0 without a
    // model.
    int PickOrthoPointY(const qelmath::Vec3<float>& p, float& h);

    // Builds the pick region again from the current D; callable at any time, also while the
    // scene's resources are not loaded.
    void CreateRegion();
    // The model has a triangle with ground area (not only walls standing edge-on), so a region
    // built from it is not empty.
    bool IsCreateRegion() const { return mHasGround; }
    // The region of the last CreateRegion (empty before).
    const CGeometryRegion3D& GetRegion() const { return mRegion; }

    // Forgets the triangles and the region. 0.
    int Release() override;

private:
    void ClearModel();
    // The triangles under the current D, rebuilt only when D changed.
    const CGeometryRegion3D& WorldTriangles();
    void Build(CGeometryRegion3D& out) const;

    std::vector<qelmath::Vec3<float>> mTriangles; // model space, three corners each
    bool mHasGround = false;
    CGeometryRegion3D mPick;
    qelmath::Mat4<float> mPickMatrix;
    bool mPickValid = false;
    CGeometryRegion3D mRegion;
};
} // namespace qelgame
