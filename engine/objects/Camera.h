#pragma once
// CCamera is the scene camera: it turns a position, a viewing direction, an up vector and the size of
// the view into the view and projection matrices the render system draws with (transforms 2 and 3).
// The game's camera stands at (0, 1010, 0), looks along -y with +z up, and projects orthographically
// over the 2D area widened by the wide factors, so the plane y = 0 lands on the same pixels as the
// fixed 2D transform and as the 2D-area mapping of the cursor.
//
// Matrices are row-vector (v' = v * M). A world point (x, y, z, 1) * view * projection is in OpenGL clip
// space: x to the right, y up, z from -1 at the near plane to +1 at the far plane (w = 1, orthographic).
// With the camera above, screen right is +x, screen up is +z and a larger world y is nearer (smaller
// depth), drawn over with depth test "less or equal" and the default depth range. Uploaded unchanged
// (row-major memory, no transpose) to a column-major GLSL mat4, clip = M * v.

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"

namespace qelgame
{
class CGameCore;

class CCamera
{
public:
    // A null core means the current core.
    explicit CCamera(CGameCore* core);

    // 0: orthographic over (FovX * kx) x (FovY * ky) world units. 1 (perspective) is accepted and
    // recorded; the game never uses it and it projects orthographically too.
    void SetProjectionType(int type);
    int GetProjectionType() const { return mProjectionType; }
    // The size of the view in world units before widening (the game gives the 2D area W and H).
    void SetFovX(float width);
    void SetFovY(float height);
    float GetFovX() const { return mFovX; }
    float GetFovY() const { return mFovY; }
    // The wide factors kx, ky >= 1 of the output.
    void SetWideKoef(float kx, float ky);
    void SetNear(float zNear);
    void SetFar(float zFar);
    void SetPosition(const qelmath::Vec3<float>& position);
    void SetDirection(const qelmath::Vec3<float>& direction);
    void SetUp(const qelmath::Vec3<float>& up);

    // Recomputes both matrices (the setters already do; the arguments are accepted). Values that give no
    // projection (a size, or far - near, not above 0) or no view (a zero direction) are logged and the
    // previous matrix stays.
    void Update(float dt, int flags);
    const qelmath::Mat4<float>& GetViewMatrix() const { return mView; }
    const qelmath::Mat4<float>& GetProjectionMatrix(int flags) const;

    // A point in 2D-area units (origin top left, y down) of a W x H area -> the world point (x, 0, z)
    // under it: (pos.x - W/2, 0, H/2 - pos.y). The exact inverse of the cursor's 2D-area position.
    qelmath::Vec3<float> OrthoScreenToWorld(float width2D, float height2D, const qelmath::Vec2<float>& pos,
                                            int flags) const;
    // The same in place over the camera's 2D area (FovX x FovY, which the game sets to the 2D area):
    // pos becomes (world x, world z).
    void OrthoScreenToWorld(qelmath::Vec2<float>& pos, int flags) const;

    CGameCore* GetCore() const;

private:
    void Recompute();

    CGameCore* mCore;
    int mProjectionType = 0;
    float mFovX = 1024.0f;
    float mFovY = 768.0f;
    float mKx = 1.0f;
    float mKy = 1.0f;
    float mNear = 0.1f;
    float mFar = 1110.0f;
    qelmath::Vec3<float> mPosition{0.0f, 1010.0f, 0.0f};
    qelmath::Vec3<float> mDirection{0.0f, -1.0f, 0.0f};
    qelmath::Vec3<float> mUp{0.0f, 0.0f, 1.0f};
    qelmath::Mat4<float> mView = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> mProjection = qelmath::Mat4<float>::Identity();
};
} // namespace qelgame
