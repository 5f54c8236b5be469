#pragma once
// Until the objects library brings CGeometryRegion3D (the ground region of a hit model), this gives
// the part of it that emitters use. Remove this file once engine/objects/GeometryRegion3D.h exists;
// it then steps aside by itself.

#if __has_include("engine/objects/GeometryRegion3D.h")
#include "engine/objects/GeometryRegion3D.h"
#else
#include "engine/math/Vec.h"

#include <vector>

namespace qelgame
{
// An area of the ground plane (x-z) made of triangles; random points spread evenly over it.
class CGeometryRegion3D
{
public:
    void Clear();
    // False (nothing kept) for a triangle whose x-z projection has no area.
    bool AddTriangle(const qelmath::Vec3<float>& a, const qelmath::Vec3<float>& b,
                     const qelmath::Vec3<float>& c);
    bool IsEmpty() const { return mTriangles.empty(); }
    float GetArea() const { return static_cast<float>(mArea); }
    bool Contains(float x, float z) const;
    // Evenly over the area from EngineRand; (0, 0, 0) for an empty region.
    qelmath::Vec3<float> RandomPoint() const;

private:
    struct STriangle
    {
        qelmath::Vec3<float> a, b, c;
        double area2;
    };
    std::vector<STriangle> mTriangles;
    std::vector<double> mCumulative;
    double mArea = 0.0;
};
} // namespace qelgame
#endif
