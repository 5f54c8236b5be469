#pragma once
// CPointObject3D: a point set of a model container (.QELP: a node whose mesh has POINTS
// primitives), points in file order, placed in the world like any geometry object. Scenes use it
// for paths and borders; it draws nothing.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/MeshPoint.h"

namespace qelgame
{
class CPointObject3D : public CBaseGeometryObject
{
public:
    explicit CPointObject3D(CGameCore* core);
    ~CPointObject3D() override;

    // Loads the named point set (null or empty name: the first model) through the Models category
    // and places the object at its stored transform (LoadTransformForMesh). False (logged) when
    // the file or the model is missing; the object then has no points.
    bool LoadModel(const wchar_t* file, const wchar_t* modelName, int flags, void* data);

    int GetCountPoint() const { return mPoints.GetCountPoint(); }
    // Point i under the object's current drawing matrix D (transformed true) or as stored in the
    // file (false). An index out of range gives (0, 0, 0) and a warning.
    qelmath::Vec3<float> GetPoint(int i, bool transformed) const;

    // Forgets the points. 0.
    int Release() override;

private:
    void ClearModel();

    qelcore::CMeshPoint mPoints;
};
} // namespace qelgame
