#pragma once
// CBaseGeometryObject is an object placed in the world: position p, direction d, up u, scale s, an
// orientation O, a location matrix L (where the model file puts the model, when a subclass keeps it so)
// and a world matrix Wm (the scene's back matrix or a parent's matrix). From these it keeps
//   drawing matrix   D = Scale(s) * O * Translation(p) * L * Wm   (what the object draws with)
//   placement matrix P = Translation(p) * L * Wm                   (what children compose with)
// Row vectors, v' = v * M. O has the rows d, u, d x u unless SetOrientationMatrix3D gave one.
//
// Every setter refreshes the matrices at once through the virtual UpdateTempMatrix, so a subclass that
// hands its matrices to children in its UpdateTempMatrix override sees every change, and every draw or
// pick reads fresh matrices (re-placing a shared model before each Render works).
//
// This class holds no model. A subclass that loads one gives it the model's stored node transform
// (SetStoredTransform) and its box (SetModelBox); LoadTransformForMesh then places the object where the
// model file puts it.

#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/objects/BaseObject.h"

namespace qelcore
{
struct SMeshDrawOptions;
}

namespace qelgame
{
class CBaseGeometryObject : public CBaseObject
{
public:
    explicit CBaseGeometryObject(CGameCore* core);
    ~CBaseGeometryObject() override;

    // Forgets the stored transform and box of the model; the placement stays. 0.
    int Release() override;
    // Decomposes the stored node transform into p, d and u (normalised rows 0 and 1) and s (the row
    // lengths, s.z negative for a mirrored transform) and sets L to the identity, so GetPosition3D() is
    // the model's home position in the file and D reproduces the stored transform. Without a stored
    // transform nothing changes.
    void LoadTransformForMesh() override;

    // The pieces of the matrix refresh; UpdateTempMatrix runs them and composes D and P.
    virtual void UpdateScaleMatrix();
    // O from d and u (CalculateOrientationMatrixDirUp), or the matrix SetOrientationMatrix3D gave.
    virtual void UpdateOrientationMatrix();
    // O with d kept and u made perpendicular to it (both normalised).
    virtual void CalculateOrientationMatrixDir();
    // O with u kept and d made perpendicular to it (both normalised).
    virtual void CalculateOrientationMatrixUp();
    // O with the right vector d x u kept and d, u made perpendicular to it (all normalised).
    virtual void CalculateOrientationMatrixRight();
    // O with the rows d, u, d x u exactly as set (not normalised: their lengths scale).
    virtual void CalculateOrientationMatrixDirUp();
    virtual void UpdateTranslateMatrix();
    virtual void UpdateTempMatrix();
    // The 2D path draws with the same D (the render system swaps the camera for the fixed 2D
    // transform), so this refreshes the same matrices.
    virtual void UpdateTempMatrix2D();
    // Recomputes the matrices. 0.
    virtual int ReInit();

    virtual void SetPosition3D(const qelmath::Vec3<float>& p);
    virtual qelmath::Vec3<float> GetPosition3D() const;
    virtual void SetPositionX3D(float x);
    virtual void SetPositionY3D(float y);
    virtual void SetPositionZ3D(float z);
    virtual void AddPositionX3D(float dx);
    virtual void AddPositionY3D(float dy);
    virtual void AddPositionZ3D(float dz);
    // d and u are stored as given (not normalised); O follows them again after SetOrientationMatrix3D.
    virtual void SetDirection3D(const qelmath::Vec3<float>& d);
    virtual qelmath::Vec3<float> GetDirection3D() const;
    virtual void SetUp3D(const qelmath::Vec3<float>& u);
    virtual qelmath::Vec3<float> GetUp3D() const;
    // Negative scales mirror.
    virtual void SetScale(const qelmath::Vec3<float>& s);
    virtual void SetScale(float x, float y, float z);
    virtual qelmath::Vec3<float> GetScale() const;
    virtual void SetScaleX(float x);
    virtual void SetScaleZ(float z);
    // Absolute turn about y: d = (cos a, 0, sin a), u = (0, 1, 0).
    virtual void SetAngleAxisY(float a);
    // Relative turn about y of d and u (and of a given O), counter-clockwise on screen for a > 0.
    virtual void RotateAxisY(float a);
    // Any 3x3 (the upper left of m), also non-orthonormal; d and u become its first two rows. It stays
    // until d or u is set again.
    virtual void SetOrientationMatrix3D(const qelmath::Mat4<float>& m);
    virtual void SetLocationMatrix3D(const qelmath::Mat4<float>& m);
    virtual const qelmath::Mat4<float>& GetLocationMatrix3D() const;
    virtual void SetWorldMatrix3D(const qelmath::Mat4<float>& m);
    virtual const qelmath::Mat4<float>& GetWorldMatrix3D() const;
    // D.
    virtual const qelmath::Mat4<float>& GetTempMatrix3D() const;
    // P.
    virtual const qelmath::Mat4<float>& GetPlacementMatrix3D() const;
    // The model's box: space 0 under Scale(s) * O * L (relative to the object's position), 1 in the
    // world under D. Empty without a model.
    virtual qelmath::AABBox3<float> GetAABBox(int space) const;
    // 1: draw with the fixed 2D orthographic transform instead of the camera's (both map y = 0 onto the
    // same pixels; depth still from y). 0: the camera's.
    virtual void SetRender2D(int render2D);

    int GetRender2D() const { return mRender2D; }
    // 0: drawn without depth test and depth write whatever SetZEnable says; 1 (default): follows it.
    void SetZEnableObject(int zEnable) { mZEnableObject = zEnable; }
    int GetZEnableObject() const { return mZEnableObject; }

protected:
    // The node transform of the loaded model, as the model file stores it.
    void SetStoredTransform(const qelmath::Mat4<float>& m);
    void ClearStoredTransform();
    bool HasStoredTransform() const { return mHasStoredTransform; }
    const qelmath::Mat4<float>& GetStoredTransform() const { return mStoredTransform; }
    // The model's box in its own coordinates (an empty box: no model).
    void SetModelBox(const qelmath::AABBox3<float>& box) { mModelBox = box; }

    const qelmath::Mat4<float>& GetScaleMatrix() const { return mScaleMatrix; }
    const qelmath::Mat4<float>& GetOrientationMatrix() const { return mOrientationMatrix; }
    const qelmath::Mat4<float>& GetTranslateMatrix() const { return mTranslateMatrix; }
    // Draw options with the object's own alpha; the overlay form also draws over the scene at alpha.
    qelcore::SMeshDrawOptions OwnDrawOptions() const;
    qelcore::SMeshDrawOptions OverlayDrawOptions(float alpha) const;

private:
    // Every change of the placement ends here.
    void PlacementChanged() { UpdateTempMatrix(); }
    void SetOrientationRows(const qelmath::Vec3<float>& r0, const qelmath::Vec3<float>& r1,
                            const qelmath::Vec3<float>& r2);
    void ComposeMatrices();

    qelmath::Vec3<float> mPosition{0.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> mDirection{1.0f, 0.0f, 0.0f};
    qelmath::Vec3<float> mUp{0.0f, 1.0f, 0.0f};
    qelmath::Vec3<float> mScale{1.0f, 1.0f, 1.0f};
    // O was given whole (SetOrientationMatrix3D, LoadTransformForMesh) rather than built from d and u.
    bool mOrientationGiven = false;

    qelmath::Mat4<float> mScaleMatrix = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mOrientationMatrix = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mTranslateMatrix = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mLocationMatrix = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mWorldMatrix = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mTempMatrix = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mPlacementMatrix = qelmath::Mat4<float>::Identity();

    bool mHasStoredTransform = false;
    qelmath::Mat4<float> mStoredTransform = qelmath::Mat4<float>::Identity();
    qelmath::AABBox3<float> mModelBox;

    int mRender2D = 0;
    int mZEnableObject = 1;
};
} // namespace qelgame
