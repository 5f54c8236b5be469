/*
 * Decides whether a point in the x-z plane falls on a widget, using either a rectangle or a
 * separate triangle model. Read picks the kind from the element's attributes, and the setters
 * clear the previous area first, so only one kind is active. Hit then carries the area along with
 * the widget's matrix before testing the point.
 */
#include "engine/gui/GUIHitArea.h"

#include "engine/base/Log.h"
#include "engine/gui/GUIXml.h"
#include "engine/objects/TriangleObject3D.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
using Vec3f = qelmath::Vec3<float>;

bool PointInTriangleXZ(float x, float z, const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    // The limit grows with the square of the largest edge extent, as the area does, so small
    // triangles are not rejected for their size. The <= also catches three equal points, where
    // both sides are 0.
    float scale =
        std::max({std::fabs(b.x - a.x), std::fabs(c.x - a.x), std::fabs(b.z - a.z), std::fabs(c.z - a.z)});
    if (std::fabs(area) <= 1e-6f * scale * scale)
        return false;
    // Each value shows on which side of an edge the point lies. For a (0,0), b (10,0), c (0,10)
    // and the point (2,3) they are 30, 50 and 20, so it is inside; a zero means on the edge line.
    float e0 = (b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z);
    float e1 = (c.x - b.x) * (z - b.z) - (x - b.x) * (c.z - b.z);
    float e2 = (a.x - c.x) * (z - c.z) - (x - c.x) * (a.z - c.z);
    // Opposite winding turns all the signs round, so mirrored triangles pass the same test.
    if (area < 0)
    {
        e0 = -e0;
        e1 = -e1;
        e2 = -e2;
    }
    return e0 >= 0 && e1 >= 0 && e2 >= 0;
}

// Defined here because the header only declares CTriangleObject3D, and destroying the unique_ptr
// needs the full type.
CGUIHitArea::CGUIHitArea() = default;
CGUIHitArea::~CGUIHitArea() = default;
CGUIHitArea::CGUIHitArea(CGUIHitArea&&) noexcept = default;
CGUIHitArea& CGUIHitArea::operator=(CGUIHitArea&&) noexcept = default;

bool CGUIHitArea::Read(CGameCore* core, const TiXmlElement* e, const std::wstring& defaultFile)
{
    Clear();
    if (!e)
        return false;
    // Triangle takes precedence over the rectangle attributes. The answer is true even if the
    // model fails to load, since the element did describe an area.
    if (XmlHas(e, "Triangle"))
    {
        LoadModel(core, XmlText(e, "FileTriangle", defaultFile), XmlText(e, "Triangle"));
        return true;
    }
    if (XmlHas(e, "HitX1") || XmlHas(e, "HitX2") || XmlHas(e, "HitZ1") || XmlHas(e, "HitZ2"))
    {
        SetRect(XmlFloat(e, "HitX1", 0), XmlFloat(e, "HitZ1", 0), XmlFloat(e, "HitX2", 0),
                XmlFloat(e, "HitZ2", 0));
        return true;
    }
    return false;
}

bool CGUIHitArea::LoadModel(CGameCore* core, const std::wstring& file, const std::wstring& model)
{
    Clear();
    // Set before loading, so after a failure IsSet stays true while Hit answers false.
    mKind = EKind::Model;
    mModel = model;
    if (file.empty())
    {
        QEL_LOG_ERROR(L"GUI: hit model \"%s\" has no hit-model file.", model.c_str());
        return false;
    }
    auto triangles = std::make_unique<CTriangleObject3D>(core);
    if (!triangles->LoadModel(file.c_str(), model.c_str(), 9, nullptr))
        return false;
    mTriangles = std::move(triangles);
    return true;
}

void CGUIHitArea::SetRect(float x1, float z1, float x2, float z2)
{
    Clear();
    mKind = EKind::Rect;
    // The corners may come in any order: (10, 5) and (-10, -5) give x from -10 to 10 and z from -5
    // to 5.
    mX1 = std::min(x1, x2);
    mX2 = std::max(x1, x2);
    mZ1 = std::min(z1, z2);
    mZ2 = std::max(z1, z2);
}

void CGUIHitArea::Clear()
{
    mKind = EKind::None;
    mModel.clear();
    mTriangles.reset();
    mX1 = mZ1 = mX2 = mZ2 = 0;
}

bool CGUIHitArea::Hit(float x, float z, const qelmath::Mat4<float>& widget,
                      const qelmath::Mat4<float>& baseInverse) const
{
    if (mKind == EKind::Rect)
    {
        // The rectangle follows the widget's matrix: its corners are mapped and the point tested in
        // the two triangles they make (so scaled and turned widgets hit where they are drawn).
        Vec3f a = widget.TransformPoint({mX1, 0, mZ1}), b = widget.TransformPoint({mX2, 0, mZ1});
        Vec3f c = widget.TransformPoint({mX2, 0, mZ2}), d = widget.TransformPoint({mX1, 0, mZ2});
        return PointInTriangleXZ(x, z, a, b, c) || PointInTriangleXZ(x, z, a, c, d);
    }
    // Covers both an unset area and a model that failed to load.
    if (!mTriangles)
        return false;
    // The hit model stands at its stored place; the widget's placement carries it along.
    mTriangles->SetWorldMatrix3D(baseInverse * widget);
    float h = 0;
    // Only whether the pick succeeds matters; the height it returns is dropped.
    return mTriangles->PickOrthoPointY({x, 0, z}, h) != 0;
}
} // namespace qelgame
