#pragma once
// CGeometryRegion3D: an area of the ground plane (x-z) made of world-space triangles, such as a hit
// model's triangles under its drawing matrix. It answers whether a ground point lies inside, the
// highest surface there, and random points spread evenly over the area (for emitters that spawn
// inside a model's outline). A copyable value; an empty region contains nothing.
//
// A point is inside a triangle when its (x, z) lies inside or on the edge of the triangle's x-z
// projection. Triangles whose projection has no area (edge-on to the ground) are never kept.

#include "engine/math/Vec.h"

#include <vector>

namespace qelgame
{
class CGeometryRegion3D
{
public:
    void Clear();
    // Adds one triangle (world units). One whose x-z projection is degenerate is skipped; answers
    // whether it was kept.
    bool AddTriangle(const qelmath::Vec3<float>& a, const qelmath::Vec3<float>& b,
                     const qelmath::Vec3<float>& c);

    bool IsEmpty() const { return mTriangles.empty(); }
    int GetTriangleCount() const { return static_cast<int>(mTriangles.size()); }
    // The summed area of the projections (world units squared; overlaps count twice).
    float GetArea() const { return static_cast<float>(mArea); }

    // (x, z) lies inside or on the edge of some triangle's projection.
    bool Contains(float x, float z) const;
    // The highest y interpolated at (x, z) among the triangles containing it; false (y untouched)
    // when none does.
    bool HighestAt(float x, float z, float& y) const;
    // A point spread evenly over the projected area, drawn from the engine's random source
    // (EngineRand), with y the height of its triangle there. (0, 0, 0) for an empty region.
    qelmath::Vec3<float> RandomPoint() const;

private:
    struct STriangle
    {
        qelmath::Vec3<float> a, b, c;
        double area2; // twice the signed projected area
    };
    // The barycentric weights of (x, z) in t when it lies inside or on the edge.
    static bool Weights(const STriangle& t, double x, double z, double w[3]);

    std::vector<STriangle> mTriangles;
    std::vector<double> mCumulative; // running sum of the triangles' areas
    double mArea = 0.0;
};
} // namespace qelgame
