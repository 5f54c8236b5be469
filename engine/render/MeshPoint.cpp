/*
 * Returns stored points raw or under the node transform; GetListPoint keeps their order, and
 * GetPoint answers the origin, untransformed, for an index out of range.
 */
#include "engine/render/MeshPoint.h"

namespace qelcore
{
std::vector<qelmath::Vec3<float>> CMeshPoint::GetListPoint() const
{
    std::vector<qelmath::Vec3<float>> out;
    out.reserve(mPoints.size());
    for (const auto& p : mPoints)
        out.push_back(mTransform.TransformPoint(p));
    return out;
}

qelmath::Vec3<float> CMeshPoint::GetPoint(int i, bool transformed) const
{
    if (i < 0 || i >= GetCountPoint())
        return {};
    const auto& p = mPoints[static_cast<std::size_t>(i)];
    return transformed ? mTransform.TransformPoint(p) : p;
}
} // namespace qelcore
