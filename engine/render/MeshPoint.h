#pragma once
// qelcore::CMeshPoint: a point set of a model container (a node whose mesh has POINTS
// primitives), points in file order, with the node's stored transform.

#include "engine/render/BaseMesh.h"

#include <vector>

namespace qelcore
{
class CMeshPoint : public CBaseMesh
{
public:
    // Every point under the stored transform.
    std::vector<qelmath::Vec3<float>> GetListPoint() const;
    int GetCountPoint() const { return static_cast<int>(mPoints.size()); }
    // transformed false: as stored in the file. An index out of range gives (0, 0, 0).
    qelmath::Vec3<float> GetPoint(int i, bool transformed) const;

    void SetPoints(std::vector<qelmath::Vec3<float>> points) { mPoints = std::move(points); }
    void Release()
    {
        mPoints.clear();
        ClearModelInfo();
    }

private:
    std::vector<qelmath::Vec3<float>> mPoints;
};
} // namespace qelcore
