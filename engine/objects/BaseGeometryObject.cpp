/*
 * Holds an object's placement as separate parts and rebuilds its matrices from them after each
 * change. A placement setter stores its value and calls PlacementChanged, which leads through
 * UpdateTempMatrix to the scale, orientation and translation matrices and last to ComposeMatrices.
 * The flag mOrientationGiven decides whether the orientation is rebuilt from direction and up or
 * left as handed in, so code that changes either has to set the flag before the refresh. A stored
 * model transform affects the placement only once LoadTransformForMesh runs.
 */
#include "engine/objects/BaseGeometryObject.h"

#include "engine/render/RenderSystem.h"

#include <cmath>

namespace qelgame
{
namespace
{
using Vec3 = qelmath::Vec3<float>;
using Mat4 = qelmath::Mat4<float>;

Vec3 Row(const Mat4& m, int i)
{
    return {m.m[i][0], m.m[i][1], m.m[i][2]};
}

// A unit vector perpendicular to v (v non-zero), for frames whose two vectors coincide.
Vec3 AnyPerpendicular(const Vec3& v)
{
    // Crossing with the axis of v's smallest component keeps the product well away from zero. For
    // v = (0, 1, 0) the tie goes to x and the result is (0, 0, -1).
    Vec3 axis = std::fabs(v.x) <= std::fabs(v.y) && std::fabs(v.x) <= std::fabs(v.z) ? Vec3{1, 0, 0}
                : std::fabs(v.y) <= std::fabs(v.z)                                   ? Vec3{0, 1, 0}
                                                                                     : Vec3{0, 0, 1};
    return v.Cross(axis).Normalized();
}

Vec3 UnitOr(const Vec3& v, const Vec3& fallback)
{
    float len = v.Length();
    return len > 1e-20f ? v / len : fallback;
}

// b with its component along the unit vector a removed, normalised.
Vec3 PerpendicularPart(const Vec3& b, const Vec3& a)
{
    Vec3 r = b - a * b.Dot(a);
    float len = r.Length();
    // The limit is relative to b's length, so a short b is judged like a long one. A b that is
    // zero or parallel to a has no usable remainder and gets an arbitrary perpendicular.
    return len > 1e-6f * (b.Length() + 1e-30f) ? r / len : AnyPerpendicular(a);
}
} // namespace

CBaseGeometryObject::CBaseGeometryObject(CGameCore* core) : CBaseObject(core) {}

CBaseGeometryObject::~CBaseGeometryObject() = default;

int CBaseGeometryObject::Release()
{
    ClearStoredTransform();
    mModelBox = {};
    return CBaseObject::Release();
}

void CBaseGeometryObject::LoadTransformForMesh()
{
    if (!mHasStoredTransform)
        return;
    const Mat4& m = mStoredTransform;
    Vec3 r0 = Row(m, 0), r1 = Row(m, 1), r2 = Row(m, 2);
    float det = r0.Dot(r1.Cross(r2));
    float sz = r2.Length();
    // A negative determinant means a mirrored frame, and the sign is put on z. Rows (2, 0, 0), (0,
    // 3, 0), (0, 0, -4) give the scale (2, 3, -4), and dividing the third row by -4 leaves (0, 0,
    // 1), which is d x u.
    mScale = {r0.Length(), r1.Length(), det < 0.0f ? -sz : sz};
    mDirection = UnitOr(r0, {1, 0, 0});
    mUp = UnitOr(r1, {0, 1, 0});
    mPosition = m.GetTranslation();
    // The position already holds the stored translation, so an older location matrix would move
    // the object a second time. The world matrix is kept and still applies on top.
    mLocationMatrix = Mat4::Identity();
    // The third row is kept as stored rather than rebuilt as d x u, so a stored transform with shear
    // is reproduced exactly too.
    SetOrientationRows(mDirection, mUp, sz > 0.0f ? r2 / mScale.z : mDirection.Cross(mUp));
    // Without the flag the refresh below would replace the third row with d x u.
    mOrientationGiven = true;
    PlacementChanged();
}

void CBaseGeometryObject::UpdateScaleMatrix()
{
    mScaleMatrix = Mat4::Scale(mScale);
}

void CBaseGeometryObject::UpdateOrientationMatrix()
{
    if (!mOrientationGiven)
        CalculateOrientationMatrixDirUp();
}

// Writes only the orientation matrix; the drawing matrix is not composed again here. Unless an
// orientation was given whole, the next UpdateOrientationMatrix of this class overwrites the
// result. The same holds for the up and right variants.
void CBaseGeometryObject::CalculateOrientationMatrixDir()
{
    Vec3 d = UnitOr(mDirection, {1, 0, 0});
    Vec3 u = PerpendicularPart(mUp, d);
    SetOrientationRows(d, u, d.Cross(u));
}

void CBaseGeometryObject::CalculateOrientationMatrixUp()
{
    Vec3 u = UnitOr(mUp, {0, 1, 0});
    Vec3 d = PerpendicularPart(mDirection, u);
    SetOrientationRows(d, u, d.Cross(u));
}

void CBaseGeometryObject::CalculateOrientationMatrixRight()
{
    // d and u turn by the same amount in their plane, toward or away from each other, until they are
    // perpendicular; d x u keeps its direction.
    Vec3 d = UnitOr(mDirection, {1, 0, 0});
    Vec3 u = UnitOr(mUp, {0, 1, 0});
    Vec3 sum = d + u, diff = d - u;
    // Parallel or opposite vectors span no plane to turn in, so the direction is kept and an up
    // vector is chosen for it.
    if (sum.Length() < 1e-6f || diff.Length() < 1e-6f)
    {
        CalculateOrientationMatrixDir();
        return;
    }
    sum.Normalize();
    diff.Normalize();
    const float k = std::sqrt(0.5f);
    // The sum and difference of two unit vectors are perpendicular, and the new vectors lie 45
    // degrees to either side of the sum. With d = (1, 0, 0) and u = (0.6, 0.8, 0) they become
    // about (0.949, -0.316, 0) and (0.316, 0.949, 0), each turned by 18.4 degrees.
    d = (sum + diff) * k;
    u = (sum - diff) * k;
    SetOrientationRows(d, u, d.Cross(u));
}

void CBaseGeometryObject::CalculateOrientationMatrixDirUp()
{
    // The third row takes on the lengths of both vectors: d = (2, 0, 0) and u = (0, 1, 0) give (0,
    // 0, 2).
    SetOrientationRows(mDirection, mUp, mDirection.Cross(mUp));
}

void CBaseGeometryObject::UpdateTranslateMatrix()
{
    mTranslateMatrix = Mat4::Translation(mPosition);
}

void CBaseGeometryObject::UpdateTempMatrix()
{
    UpdateScaleMatrix();
    UpdateOrientationMatrix();
    UpdateTranslateMatrix();
    // Has to come last, since it multiplies the three matrices refreshed above.
    ComposeMatrices();
}

void CBaseGeometryObject::UpdateTempMatrix2D()
{
    // Goes through the virtual call, so a subclass's UpdateTempMatrix override runs for 2D too.
    UpdateTempMatrix();
}

int CBaseGeometryObject::ReInit()
{
    UpdateTempMatrix();
    return 0;
}

void CBaseGeometryObject::ComposeMatrices()
{
    // The location matrix acts after the translation, so a rotation in it also swings the object's
    // position around the origin.
    mPlacementMatrix = mTranslateMatrix * mLocationMatrix * mWorldMatrix;
    mTempMatrix = mScaleMatrix * mOrientationMatrix * mPlacementMatrix;
}

void CBaseGeometryObject::SetOrientationRows(const Vec3& r0, const Vec3& r1, const Vec3& r2)
{
    // Starting from the identity keeps the fourth row and column neutral, so no translation gets
    // in here.
    Mat4 o = Mat4::Identity();
    const Vec3 rows[3] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i)
    {
        o.m[i][0] = rows[i].x;
        o.m[i][1] = rows[i].y;
        o.m[i][2] = rows[i].z;
    }
    mOrientationMatrix = o;
}

void CBaseGeometryObject::SetPosition3D(const Vec3& p)
{
    mPosition = p;
    PlacementChanged();
}
Vec3 CBaseGeometryObject::GetPosition3D() const
{
    return mPosition;
}
void CBaseGeometryObject::SetPositionX3D(float x)
{
    mPosition.x = x;
    PlacementChanged();
}
void CBaseGeometryObject::SetPositionY3D(float y)
{
    mPosition.y = y;
    PlacementChanged();
}
void CBaseGeometryObject::SetPositionZ3D(float z)
{
    mPosition.z = z;
    PlacementChanged();
}
void CBaseGeometryObject::AddPositionX3D(float dx)
{
    mPosition.x += dx;
    PlacementChanged();
}
void CBaseGeometryObject::AddPositionY3D(float dy)
{
    mPosition.y += dy;
    PlacementChanged();
}
void CBaseGeometryObject::AddPositionZ3D(float dz)
{
    mPosition.z += dz;
    PlacementChanged();
}

void CBaseGeometryObject::SetDirection3D(const Vec3& d)
{
    mDirection = d;
    // Drops an orientation given whole. Up keeps the second row of that matrix until it is set
    // itself, and the third row becomes d x u again.
    mOrientationGiven = false;
    PlacementChanged();
}
Vec3 CBaseGeometryObject::GetDirection3D() const
{
    return mDirection;
}
void CBaseGeometryObject::SetUp3D(const Vec3& u)
{
    mUp = u;
    mOrientationGiven = false;
    PlacementChanged();
}
Vec3 CBaseGeometryObject::GetUp3D() const
{
    return mUp;
}

void CBaseGeometryObject::SetScale(const Vec3& s)
{
    mScale = s;
    PlacementChanged();
}
void CBaseGeometryObject::SetScale(float x, float y, float z)
{
    // Forwards to the vector overload, so overriding that one covers both forms.
    SetScale(Vec3{x, y, z});
}
Vec3 CBaseGeometryObject::GetScale() const
{
    return mScale;
}
void CBaseGeometryObject::SetScaleX(float x)
{
    mScale.x = x;
    PlacementChanged();
}
void CBaseGeometryObject::SetScaleZ(float z)
{
    mScale.z = z;
    PlacementChanged();
}

void CBaseGeometryObject::SetAngleAxisY(float a)
{
    mDirection = {std::cos(a), 0.0f, std::sin(a)};
    mUp = {0.0f, 1.0f, 0.0f};
    mOrientationGiven = false;
    PlacementChanged();
}

void CBaseGeometryObject::RotateAxisY(float a)
{
    Mat4 r = Mat4::RotationY(a);
    mDirection = r.TransformVector(mDirection);
    mUp = r.TransformVector(mUp);
    // Multiplying on the right turns each row just as d and u were turned, which keeps all three
    // in step. An orientation that was not given is rebuilt by the refresh instead.
    if (mOrientationGiven)
        mOrientationMatrix = mOrientationMatrix * r;
    PlacementChanged();
}

void CBaseGeometryObject::SetOrientationMatrix3D(const Mat4& m)
{
    SetOrientationRows(Row(m, 0), Row(m, 1), Row(m, 2));
    // Copying the rows keeps the getters in agreement with the matrix, and lets a later
    // SetDirection3D or SetUp3D start from this orientation.
    mDirection = Row(m, 0);
    mUp = Row(m, 1);
    mOrientationGiven = true;
    PlacementChanged();
}

void CBaseGeometryObject::SetLocationMatrix3D(const Mat4& m)
{
    mLocationMatrix = m;
    PlacementChanged();
}
const Mat4& CBaseGeometryObject::GetLocationMatrix3D() const
{
    return mLocationMatrix;
}

void CBaseGeometryObject::SetWorldMatrix3D(const Mat4& m)
{
    mWorldMatrix = m;
    PlacementChanged();
}
const Mat4& CBaseGeometryObject::GetWorldMatrix3D() const
{
    return mWorldMatrix;
}

const Mat4& CBaseGeometryObject::GetTempMatrix3D() const
{
    return mTempMatrix;
}
const Mat4& CBaseGeometryObject::GetPlacementMatrix3D() const
{
    return mPlacementMatrix;
}

qelmath::AABBox3<float> CBaseGeometryObject::GetAABBox(int space) const
{
    if (space == 1)
        return mModelBox.Transform(mTempMatrix);
    // Any space other than 1 lands here. The object's translation and the world matrix are left
    // out, but a translation inside the location matrix still counts.
    return mModelBox.Transform(mScaleMatrix * mOrientationMatrix * mLocationMatrix);
}

void CBaseGeometryObject::SetRender2D(int render2D)
{
    mRender2D = render2D;
}

void CBaseGeometryObject::SetStoredTransform(const Mat4& m)
{
    // No refresh happens here; the matrices stay as they are until LoadTransformForMesh.
    mStoredTransform = m;
    mHasStoredTransform = true;
}

void CBaseGeometryObject::ClearStoredTransform()
{
    mStoredTransform = Mat4::Identity();
    mHasStoredTransform = false;
}

qelcore::SMeshDrawOptions CBaseGeometryObject::OwnDrawOptions() const
{
    qelcore::SMeshDrawOptions o;
    // The alpha is read at the time of the call, so options kept for later do not follow a change
    // of it.
    o.objectAlpha = GetAlpha();
    return o;
}

qelcore::SMeshDrawOptions CBaseGeometryObject::OverlayDrawOptions(float alpha) const
{
    qelcore::SMeshDrawOptions o = OwnDrawOptions();
    o.mode = qelcore::EDrawMode::Overlay;
    o.overlayAlpha = alpha;
    return o;
}
} // namespace qelgame
