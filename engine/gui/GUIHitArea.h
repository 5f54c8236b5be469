#pragma once
// CGUIHitArea: where a widget takes the cursor. Either the triangles of a hit model (.QELT, never
// drawn; the model's stored transform places it like a drawn model) or a rectangle in the widget's
// own x-z coordinates. A point hits when its (x, z) lies inside or on the edge of a triangle's x-z
// projection under the widget's matrix (degenerate projections never hit), or inside the rectangle.
//
// XML (attributes of the widget's element): Triangle="hit model name" with an optional
// FileTriangle naming another hit file than the form's; or HitX1, HitZ1, HitX2, HitZ2 (the
// rectangle relative to the widget's position).

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace qelgame
{
class CGameCore;
class CTriangleObject3D;

class CGUIHitArea
{
public:
    CGUIHitArea();
    ~CGUIHitArea();
    CGUIHitArea(CGUIHitArea&&) noexcept;
    CGUIHitArea& operator=(CGUIHitArea&&) noexcept;

    // False when the element describes no hit area. A hit model that fails to load is logged and
    // hits nothing.
    bool Read(CGameCore* core, const TiXmlElement* e, const std::wstring& defaultFile);
    bool LoadModel(CGameCore* core, const std::wstring& file, const std::wstring& model);
    void SetRect(float x1, float z1, float x2, float z2);
    void Clear();

    // World (x, z) against the area of a widget whose drawing matrix is widget: a rectangle in the
    // widget's own coordinates, a hit model where the model file puts it relative to the widget's
    // model (baseInverse: the inverse of that model's stored transform).
    bool Hit(float x, float z, const qelmath::Mat4<float>& widget,
             const qelmath::Mat4<float>& baseInverse = qelmath::Mat4<float>::Identity()) const;

    bool IsSet() const { return mKind != EKind::None; }
    bool IsModel() const { return mKind == EKind::Model; }
    const std::wstring& GetModelName() const { return mModel; }

private:
    enum class EKind
    {
        None,
        Model,
        Rect
    };
    EKind mKind = EKind::None;
    std::wstring mModel;
    std::unique_ptr<CTriangleObject3D> mTriangles;
    float mX1 = 0, mZ1 = 0, mX2 = 0, mZ2 = 0;
};

// (x, z) inside or on the edge of the x-z projection of the triangle a, b, c; false when the
// projection is degenerate.
bool PointInTriangleXZ(float x, float z, const qelmath::Vec3<float>& a, const qelmath::Vec3<float>& b,
                       const qelmath::Vec3<float>& c);
} // namespace qelgame
