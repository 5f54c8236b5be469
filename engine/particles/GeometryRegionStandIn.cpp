/*
 * Holds triangles on the x-z ground plane, tests points against them and draws random points
 * spread evenly by area. AddTriangle stores a running area total beside each triangle, and
 * RandomPoint searches those totals to choose one. The body compiles only while
 * engine/objects/GeometryRegion3D.h does not exist.
 */
#include "engine/particles/GeometryRegionStandIn.h"

#if !__has_include("engine/objects/GeometryRegion3D.h")
#include "engine/base/GameRand.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
namespace
{
using Vec3 = qelmath::Vec3<float>;

// Twice the signed x-z area of the triangle a, b, p; the sign tells on which side of the edge the
// point lies.
double Edge(const Vec3& a, const Vec3& b, double px, double pz)
{
    return (double(b.x) - a.x) * (pz - a.z) - (double(b.z) - a.z) * (px - a.x);
}

// Joins two draws into one finer value, (hi * 2^15 + lo) / 2^30, which stays below 1 while each
// draw is below 32768.
double Uniform()
{
    int hi = qelcore::EngineRand();
    int lo = qelcore::EngineRand();
    return (hi * 32768.0 + lo) / 1073741824.0;
}
} // namespace

void CGeometryRegion3D::Clear()
{
    mTriangles.clear();
    mCumulative.clear();
    mArea = 0.0;
}

bool CGeometryRegion3D::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c)
{
    double area2 = Edge(a, b, c.x, c.z);
    // Refuses NaN as well as 0; Contains divides by this value.
    if (!(std::fabs(area2) > 0.0) || !std::isfinite(area2))
        return false;
    mTriangles.push_back({a, b, c, area2});
    mArea += std::fabs(area2) * 0.5;
    mCumulative.push_back(mArea);
    return true;
}

bool CGeometryRegion3D::Contains(float x, float z) const
{
    for (const auto& t : mTriangles)
    {
        double w0 = Edge(t.b, t.c, x, z) / t.area2, w1 = Edge(t.c, t.a, x, z) / t.area2;
        double w2 = Edge(t.a, t.b, x, z) / t.area2;
        // Dividing by the signed area makes the weights positive inside for either winding, and 0
        // on an edge counts as inside.
        if (w0 >= 0.0 && w1 >= 0.0 && w2 >= 0.0)
            return true;
    }
    return false;
}

Vec3 CGeometryRegion3D::RandomPoint() const
{
    if (mTriangles.empty())
        return {0, 0, 0};
    double pick = Uniform() * mArea;
    auto it = std::upper_bound(mCumulative.begin(), mCumulative.end(), pick);
    // Areas 1 and 3 give totals 1 and 4: a pick of 0.5 takes the first triangle, 2.5 the second.
    // The min keeps the index valid should pick reach the total.
    std::size_t i = std::min<std::size_t>(it - mCumulative.begin(), mTriangles.size() - 1);
    const STriangle& t = mTriangles[i];
    double u = Uniform(), v = Uniform();
    // u and v span a parallelogram; its far half is folded back into the triangle, so (0.9, 0.8)
    // becomes (0.1, 0.2).
    if (u + v > 1.0)
    {
        u = 1.0 - u;
        v = 1.0 - v;
    }
    return t.a + (t.b - t.a) * static_cast<float>(u) + (t.c - t.a) * static_cast<float>(v);
}
} // namespace qelgame
#endif
