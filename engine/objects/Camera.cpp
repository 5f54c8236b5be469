#include "engine/objects/Camera.h"

#include "engine/base/Log.h"
#include "engine/core/GameCore.h"

#include <cmath>

namespace qelgame
{
namespace
{
using Vec2 = qelmath::Vec2<float>;
using Vec3 = qelmath::Vec3<float>;
using Mat4 = qelmath::Mat4<float>;
} // namespace

CCamera::CCamera(CGameCore* core) : mCore(core)
{
    Recompute();
}

CGameCore* CCamera::GetCore() const
{
    return mCore ? mCore : CGameCore::GetCurrent();
}

void CCamera::SetProjectionType(int type)
{
    mProjectionType = type;
    Recompute();
}
void CCamera::SetFovX(float width)
{
    mFovX = width;
    Recompute();
}
void CCamera::SetFovY(float height)
{
    mFovY = height;
    Recompute();
}
void CCamera::SetWideKoef(float kx, float ky)
{
    mKx = kx;
    mKy = ky;
    Recompute();
}
void CCamera::SetNear(float zNear)
{
    mNear = zNear;
    Recompute();
}
void CCamera::SetFar(float zFar)
{
    mFar = zFar;
    Recompute();
}
void CCamera::SetPosition(const Vec3& position)
{
    mPosition = position;
    Recompute();
}
void CCamera::SetDirection(const Vec3& direction)
{
    mDirection = direction;
    Recompute();
}
void CCamera::SetUp(const Vec3& up)
{
    mUp = up;
    Recompute();
}

void CCamera::Update(float, int)
{
    Recompute();
}

const Mat4& CCamera::GetProjectionMatrix(int) const
{
    return mProjection;
}

void CCamera::Recompute()
{
    // The view basis: forward f, right r = up x f, true up t = f x r. With the game's vectors this is
    // r = +x, t = +z: the world is left-handed (y toward the viewer), so the basis is too.
    Vec3 f = mDirection.Normalized();
    if (f.LengthSq() == 0.0f || !std::isfinite(f.LengthSq()))
    {
        QEL_LOG_WARNING(L"Camera: zero view direction; the previous view is kept.");
    }
    else
    {
        Vec3 r = mUp.Cross(f);
        if (r.LengthSq() < 1e-12f)
        {
            // Up along the view: any right vector will do.
            Vec3 axis = std::fabs(f.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
            r = axis.Cross(f);
        }
        r.Normalize();
        Vec3 t = f.Cross(r);
        Mat4 v = Mat4::Identity();
        const Vec3 axes[3] = {r, t, f};
        for (int j = 0; j < 3; ++j)
        {
            v.m[0][j] = axes[j].x;
            v.m[1][j] = axes[j].y;
            v.m[2][j] = axes[j].z;
            v.m[3][j] = -axes[j].Dot(mPosition);
        }
        mView = v;
    }

    float w = mFovX * mKx, h = mFovY * mKy, depth = mFar - mNear;
    if (!(w > 0.0f) || !(h > 0.0f) || !(depth > 0.0f) || !std::isfinite(w * h * depth))
    {
        QEL_LOG_WARNING(L"Camera: no projection for view %f x %f, near %f, far %f; the previous one is kept.",
                        static_cast<double>(w), static_cast<double>(h), static_cast<double>(mNear),
                        static_cast<double>(mFar));
        return;
    }
    // Orthographic onto OpenGL clip space; camera-space depth runs along +z (forward).
    Mat4 p = Mat4::Identity();
    p.m[0][0] = 2.0f / w;
    p.m[1][1] = 2.0f / h;
    p.m[2][2] = 2.0f / depth;
    p.m[3][2] = -(mFar + mNear) / depth;
    mProjection = p;
}

Vec3 CCamera::OrthoScreenToWorld(float width2D, float height2D, const Vec2& pos, int) const
{
    return {pos.x - width2D * 0.5f, 0.0f, height2D * 0.5f - pos.y};
}

void CCamera::OrthoScreenToWorld(Vec2& pos, int flags) const
{
    Vec3 world = OrthoScreenToWorld(mFovX, mFovY, pos, flags);
    pos = {world.x, world.z};
}
} // namespace qelgame
