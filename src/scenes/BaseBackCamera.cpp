// The zoom camera and the camera reveal. The zoom never moves the engine camera: it scales and shifts
// the scene's back matrix and hands it to the entries that follow the camera. The design area is
// 1024x768; a target stays within x [-512, 512], z [-284, 384], and the view within the part of
// that area a zoom still covers, the framing model shifting to keep its hole over the target.
//
// The CameraMove event that starts a move stays in front until the zoom-in ends, the one that ends it
// until the zoom-out ends; only the camera pops them, and only events of its own kind.

#include "engine/gui/GUIForm.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleSystem.h"
#include "src/scenes/BaseBack.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr float kTargetMinX = -512.0f;
constexpr float kTargetMaxX = 512.0f;
constexpr float kTargetMinZ = -284.0f;
constexpr float kTargetMaxZ = 384.0f;
// The view's limits, each times k = 1 - 1/zoom; the low z limit is not the target's.
constexpr float kViewX = 512.0f;
constexpr float kViewMaxZ = 384.0f;
constexpr float kViewMinZ = 270.0f;
// A close-up region's view sits this far down the z axis.
constexpr float kRegionOffsetZ = 50.0f;

qelmath::Vec3<float> ClampTarget(const qelmath::Vec3<float>& p)
{
    return {std::clamp(p.x, kTargetMinX, kTargetMaxX), 0.0f, std::clamp(p.z, kTargetMinZ, kTargetMaxZ)};
}

float Lerp(float from, float to, float u)
{
    return u * to + (1.0f - u) * from;
}
} // namespace

bool CBaseBack::StartCameraMove(const qelmath::Vec3<float>& target, float zoom, float frameScale, float speed,
                                int showFrame)
{
    SBackCamera& c = mCameraState;
    if (c.Mode != 0)
        return false;
    mBackMatrix = qelmath::Mat4<float>::Identity();
    // A zoom or speed of 0 or less would never reach the end of the move.
    c.ZoomTarget = zoom > 0.0f ? zoom : 2.0f;
    c.FrameTarget = frameScale != 0.0f ? frameScale : 2.0f;
    c.Mode = 1;
    c.ZoomFrom = 1.0f;
    c.ZoomTo = c.ZoomTarget;
    c.Zoom = 1.0f;
    c.FrameFrom = 2.0f;
    c.FrameTo = c.FrameTarget;
    c.Frame = 2.0f;
    c.From = {};
    c.Target = ClampTarget(target);
    c.Position = {};
    c.FrameOffset = {0.0f, 245.0f, 0.0f};
    c.ShowFrame = showFrame;
    c.Speed = speed > 0.0f ? speed : 1.0f;
    c.T = 0.0f;
    c.EventOwned = GetFrontEvent() == BACK_EVENT_CAMERA_MOVE ? 1 : 0;
    c.PopPending = 0;
    UpdateCamera(0.0f, 0);
    SetCameraRevealAlpha(0.0f);
    return true;
}

bool CBaseBack::StartCameraMoveToObject(const wchar_t* name, float zoom, float frameScale, float speed,
                                        int showFrame)
{
    if (mCameraState.Mode != 0 || !name)
        return false;
    qelmath::Vec3<float> point{};
    int index = IndexByModelName(name);
    if (index >= 0)
    {
        const SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
        if (entry.RenderObject)
            point = entry.RenderObject->GetPosition3D();
        else if (entry.TriangleObject)
            point = entry.TriangleObject->GetPosition3D();
    }
    else
    {
        index = IndexByTriangleName(name);
        if (index < 0)
            return false;
        const SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
        if (entry.TriangleObject)
            point = entry.TriangleObject->GetPosition3D();
        else if (entry.RenderObject)
            point = entry.RenderObject->GetPosition3D();
    }
    StartCameraMove(point, zoom, frameScale, speed, showFrame);
    SetCameraRevealAlpha(0.0f);
    return true;
}

bool CBaseBack::EndCameraMove()
{
    SBackCamera& c = mCameraState;
    if (c.Mode != 2)
        return false;
    c.Mode = 3;
    c.ZoomFrom = c.ZoomTarget;
    c.ZoomTo = 1.0f;
    c.Zoom = c.ZoomTarget;
    c.FrameFrom = c.FrameTarget;
    c.FrameTo = 2.0f;
    c.Frame = c.FrameTarget;
    c.From = c.Position;
    c.Target = {};
    c.T = 0.0f;
    c.PopPending = 0;
    UpdateCamera(0.0f, 0);
    return true;
}

namespace
{
// Keeps the view position inside what the zoom covers; with shiftFrame the frame moves by what the
// view could not.
void ClampView(SBackCamera& c, bool shiftFrame)
{
    const float zoom = c.Zoom;
    const float k = 1.0f - 1.0f / zoom;
    qelmath::Vec3<float>& p = c.Position;
    if (p.x < -kViewX * k)
    {
        if (shiftFrame)
            c.FrameOffset.x = (p.x + kViewX * k) * zoom;
        p.x = -kViewX * k;
    }
    else if (p.x > kViewX * k)
    {
        if (shiftFrame)
            c.FrameOffset.x = (p.x - kViewX * k) * zoom;
        p.x = kViewX * k;
    }
    if (p.z > kViewMaxZ * k)
    {
        if (shiftFrame)
            c.FrameOffset.z = (p.z - kViewMaxZ * k) * zoom;
        p.z = kViewMaxZ * k;
    }
    else if (p.z < -kViewMinZ * k)
    {
        if (shiftFrame)
            c.FrameOffset.z = (p.z + kViewMinZ * k) * zoom;
        p.z = -kViewMinZ * k;
    }
}

void SetFrame(qelgame::CStaticObject3D* frame, float alpha, float scale)
{
    if (!frame)
        return;
    frame->SetAlpha(alpha);
    frame->SetScale(scale, 1.0f, scale);
}
} // namespace

void CBaseBack::UpdateCamera(float dt, int force)
{
    SBackCamera& c = mCameraState;
    if (c.Mode == 0)
    {
        c.PopPending = 0;
        return;
    }
    if (force != 1 && GetFrontEvent() != BACK_EVENT_CAMERA_MOVE)
        return;
    if (force != 1 && c.PopPending)
    {
        // The zoom-in ended under a forced update; its event goes now.
        c.PopPending = 0;
        if (c.Mode == 2)
            PopEvent(0);
        return;
    }
    if (c.Mode != 1 && c.Mode != 3)
        return;

    // Small zooms move faster.
    if (c.ZoomTarget < 2.0f)
        dt *= 2.0f / c.ZoomTarget;
    c.T += c.Speed * dt;

    bool pop = false;
    if (c.Mode == 1)
    {
        const float u = 2.0f * c.T;
        if (c.T >= 0.5f)
        {
            SetFrame(mZoomFrame, 1.0f, c.FrameTo);
            c.Zoom = c.ZoomTo;
            c.Position = c.Target;
            c.Mode = 2;
            if (c.EventOwned)
            {
                if (force == 0)
                    pop = true;
                else
                    c.PopPending = 1;
            }
        }
        else
        {
            c.Zoom = Lerp(c.ZoomFrom, c.ZoomTo, u);
            c.Frame = Lerp(c.FrameFrom, c.FrameTo, u);
            c.Position = {Lerp(c.From.x, c.Target.x, u), 0.0f, Lerp(c.From.z, c.Target.z, u)};
            SetFrame(mZoomFrame, u, c.Frame);
        }
        ClampView(c, true);
    }
    else
    {
        const float u = c.T;
        if (c.T >= 1.0f)
        {
            SetFrame(mZoomFrame, 0.0f, c.FrameTo);
            SetCameraRevealAlpha(1.0f);
            NotifyRevealedComplex();
            c.Zoom = c.ZoomTo;
            c.Position = c.Target;
            c.Mode = 0;
            // Whatever else is in front stays queued.
            pop = GetFrontEvent() == BACK_EVENT_CAMERA_MOVE;
        }
        else
        {
            SetCameraRevealAlpha(std::min(1.0f, 2.0f * c.T));
            c.Zoom = Lerp(c.ZoomFrom, c.ZoomTo, u);
            c.Frame = Lerp(c.FrameFrom, c.FrameTo, u);
            c.Position = {Lerp(c.From.x, c.Target.x, u), 0.0f, Lerp(c.From.z, c.Target.z, u)};
            SetFrame(mZoomFrame, 1.0f - u, c.Frame);
        }
        ClampView(c, false);
    }

    mBackMatrix.m[0][0] = c.Zoom;
    mBackMatrix.m[1][1] = 1.0f;
    mBackMatrix.m[2][2] = c.Zoom;
    if (mZoomFrame)
        mZoomFrame->SetPosition3D(c.FrameOffset);
    mBackMatrix.m[3][0] = -c.Position.x * c.Zoom;
    mBackMatrix.m[3][1] = 0.0f;
    mBackMatrix.m[3][2] = -c.Position.z * c.Zoom + (mParentBack ? kRegionOffsetZ : 0.0f);
    ApplyCameraMatrix();
    // Last: the pop starts the next event, which may start or end a move of its own.
    if (pop)
        PopEvent(0);
}

void CBaseBack::SetCameraPosition(const qelmath::Vec3<float>& point)
{
    SBackCamera& c = mCameraState;
    if (c.Mode != 2)
        return;
    c.Position = ClampTarget(point);
    ClampView(c, true);
    if (mZoomFrame)
        mZoomFrame->SetPosition3D(c.FrameOffset);
    mBackMatrix.m[3][0] = -c.Position.x * c.Zoom;
    mBackMatrix.m[3][1] = 0.0f;
    mBackMatrix.m[3][2] = -c.Position.z * c.Zoom;
    ApplyCameraMatrix();
}

void CBaseBack::RenderZoomFrame()
{
    if (mCameraState.Mode != 0 && mZoomFrame && mCameraState.ShowFrame)
        mZoomFrame->Render();
}

void CBaseBack::ApplyCameraMatrix()
{
    for (SBackObject& entry : mObjects)
    {
        if (!entry.FollowCamera)
            continue;
        if (entry.RenderObject)
            entry.RenderObject->SetWorldMatrix3D(mBackMatrix);
        if (entry.TriangleObject)
            entry.TriangleObject->SetWorldMatrix3D(mBackMatrix);
    }
    if (mPanelParticles)
        mPanelParticles->SetWorldMatrix3D(mBackMatrix);
    if (mPanelParticles2)
        mPanelParticles2->SetWorldMatrix3D(mBackMatrix);
    if (mForm)
        mForm->SetWorldMatrix3D(mBackMatrix);
}

namespace
{
void SetObjectAlpha(qelgame::CBaseGeometryObject* object, float alpha)
{
    if (object)
        object->SetAlpha(alpha);
}
} // namespace

int CBaseBack::AddCameraReveal(const wchar_t* cls, const wchar_t* kind, const wchar_t* name)
{
    SCameraReveal record{cls ? cls : L"", kind ? kind : L"", name ? name : L""};
    for (const SCameraReveal& r : mCameraReveals)
    {
        if (r.Class == record.Class && r.Kind == record.Kind && r.Name == record.Name)
            return 0;
    }
    mCameraReveals.push_back(record);
    if (record.Class == L"simple")
    {
        SimpleGroups::value_type* group = nullptr;
        SSimpleObjectInfo* info = nullptr;
        if (FindSimpleByName(record.Kind.c_str(), record.Name.c_str(), group, info))
            SetObjectAlpha(mObjects[static_cast<std::size_t>(info->ind)].RenderObject, 0.0f);
    }
    else if (record.Class == L"complex")
    {
        ComplexGroups::value_type* group = nullptr;
        SComplexObjectInfo* info = nullptr;
        if (FindComplexByName(record.Kind.c_str(), record.Name.c_str(), group, info))
        {
            for (const SKusokInfo& piece : info->KusokInPlay)
            {
                const SBackObject& entry = mObjects[static_cast<std::size_t>(piece.ind)];
                if (entry.Visible)
                    SetObjectAlpha(entry.RenderObject, 0.0f);
            }
        }
    }
    else if (record.Class == L"object")
    {
        const int index = IndexByModelName(record.Name.c_str());
        if (index >= 0)
            SetObjectAlpha(mObjects[static_cast<std::size_t>(index)].RenderObject, 0.0f);
    }
    return 1;
}

void CBaseBack::AddCameraRevealObjects(const wchar_t* mask, int from, int to)
{
    std::vector<int> found;
    FindObjectsByMask(mask, from, to, found);
    for (int index : found)
    {
        if (!IsEntryIndex(index))
            continue;
        // A copy: adding may not touch the entry table, but the name must outlive the call anyway.
        const std::wstring name = mObjects[static_cast<std::size_t>(index)].NameModel;
        AddCameraReveal(L"object", L"", name.c_str());
    }
}

void CBaseBack::SetCameraRevealAlpha(float alpha)
{
    for (const SCameraReveal& r : mCameraReveals)
    {
        if (r.Class == L"simple")
        {
            SimpleGroups::value_type* group = nullptr;
            SSimpleObjectInfo* info = nullptr;
            if (FindSimpleByName(r.Kind.c_str(), r.Name.c_str(), group, info))
                SetObjectAlpha(mObjects[static_cast<std::size_t>(info->ind)].RenderObject, alpha);
        }
        else if (r.Class == L"complex")
        {
            ComplexGroups::value_type* group = nullptr;
            SComplexObjectInfo* info = nullptr;
            if (!FindComplexByName(r.Kind.c_str(), r.Name.c_str(), group, info))
                continue;
            for (const SKusokInfo& piece : info->Kusok)
            {
                const SBackObject& entry = mObjects[static_cast<std::size_t>(piece.ind)];
                if (entry.Visible)
                    SetObjectAlpha(entry.RenderObject, alpha);
            }
        }
        else if (r.Class == L"object")
        {
            const int index = IndexByModelName(r.Name.c_str());
            if (index >= 0)
                SetObjectAlpha(mObjects[static_cast<std::size_t>(index)].RenderObject, alpha);
        }
    }
}

void CBaseBack::NotifyRevealedComplex()
{
    mCameraReveals.clear();
}
