#include "engine/objects/GeometryRegion3D.h"

#include "engine/base/GameRand.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
namespace
{
using Vec3 = qelmath::Vec3<float>;

// Twice the signed area of the projected triangle (a, b, p).
double Edge(const Vec3& a, const Vec3& b, double px, double pz)
{
    return (double(b.x) - a.x) * (pz - a.z) - (double(b.z) - a.z) * (px - a.x);
}

double LengthSq2D(const Vec3& a, const Vec3& b)
{
    double dx = double(b.x) - a.x, dz = double(b.z) - a.z;
    return dx * dx + dz * dz;
}

// A projection thinner than this fraction of its longest edge counts as a line: rounding would
// otherwise decide whether an edge-on wall is hit.
constexpr double kDegenerate = 1e-9;
// Points this close outside an edge (as a barycentric weight) still count as on it, so a point on
// an edge shared by two triangles hits both whatever the rounding of the transform.
constexpr double kOnEdge = 1e-9;

// Uniform in [0, 1) with 30 bits, from two draws of the 15-bit engine generator.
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
    double longest = std::max({LengthSq2D(a, b), LengthSq2D(b, c), LengthSq2D(c, a)});
    if (!(longest > 0.0) || !(std::fabs(area2) > kDegenerate * longest) || !std::isfinite(area2))
        return false;
    mTriangles.push_back({a, b, c, area2});
    mArea += std::fabs(area2) * 0.5;
    mCumulative.push_back(mArea);
    return true;
}

bool CGeometryRegion3D::Weights(const STriangle& t, double x, double z, double w[3])
{
    w[0] = Edge(t.b, t.c, x, z) / t.area2;
    w[1] = Edge(t.c, t.a, x, z) / t.area2;
    w[2] = Edge(t.a, t.b, x, z) / t.area2;
    return w[0] >= -kOnEdge && w[1] >= -kOnEdge && w[2] >= -kOnEdge;
}

bool CGeometryRegion3D::Contains(float x, float z) const
{
    double w[3];
    for (const auto& t : mTriangles)
        if (Weights(t, x, z, w))
            return true;
    return false;
}

bool CGeometryRegion3D::HighestAt(float x, float z, float& y) const
{
    bool hit = false;
    double best = 0.0;
    double w[3];
    for (const auto& t : mTriangles)
    {
        if (!Weights(t, x, z, w))
            continue;
        double h = w[0] * t.a.y + w[1] * t.b.y + w[2] * t.c.y;
        if (!hit || h > best)
            best = h;
        hit = true;
    }
    if (hit)
        y = static_cast<float>(best);
    return hit;
}

Vec3 CGeometryRegion3D::RandomPoint() const
{
    if (mTriangles.empty())
        return {0, 0, 0};
    double pick = Uniform() * mArea;
    auto it = std::upper_bound(mCumulative.begin(), mCumulative.end(), pick);
    std::size_t i = std::min<std::size_t>(it - mCumulative.begin(), mTriangles.size() - 1);
    const STriangle& t = mTriangles[i];
    // A point of the parallelogram on two edges, folded back into the triangle when it falls in
    // the other half: uniform over the triangle.
    double u = Uniform(), v = Uniform();
    if (u + v > 1.0)
    {
        u = 1.0 - u;
        v = 1.0 - v;
    }
    Vec3 ab = t.b - t.a, ac = t.c - t.a;
    return t.a + ab * static_cast<float>(u) + ac * static_cast<float>(v);
}
} // namespace qelgame
