/*
 * Owns one mesh, places it in the world and draws it in several styles. The render methods differ
 * only in the options they fill in; all of them go through Draw, which asks PrepareDraw whether
 * there is anything to draw, sets the world transform if wanted and hands the mesh to the render
 * system. An unload only marks the mesh, and the next draw brings it back with the flags last
 * given to LoadModel or Load.
 */
#include "engine/objects/StaticObject3D.h"

#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"

namespace qelgame
{
CStaticObject3D::CStaticObject3D(CGameCore* core) : CBaseGeometryObject(core) {}

CStaticObject3D::~CStaticObject3D() = default;

bool CStaticObject3D::LoadModel(const wchar_t* file, const wchar_t* modelName, int flags, void* data)
{
    ClearModel();
    mLoadFlags = flags;
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
    {
        QEL_LOG_ERROR(L"Model \"%s\" of \"%s\": no render system to load it with.",
                      modelName ? modelName : L"", file ? file : L"");
        return false;
    }
    // Loading goes into a local mesh, so after a failure the member stays as ClearModel left it.
    qelcore::CMesh mesh;
    if (rs->LoadMesh(file, mesh, modelName, flags, data) < 0)
        return false;
    SetMesh(mesh);
    return true;
}

// Leaves mLoadFlags alone: a mesh handed over here is reloaded with the flags of an earlier
// LoadModel or Load, or with 0.
void CStaticObject3D::SetMesh(const qelcore::CMesh& mesh)
{
    mMesh = mesh;
    mUnloaded = false;
    SetStoredTransform(mesh.GetTransform());
    SetModelBox(mesh.GetBox());
    LoadTransformForMesh();
}

void CStaticObject3D::ClearModel()
{
    mMesh.Release();
    mUnloaded = false;
    ClearStoredTransform();
    SetModelBox({});
}

int CStaticObject3D::Load(int flags)
{
    // Kept even without a mesh, since a later reload in PrepareDraw uses it.
    mLoadFlags = flags;
    if (mMesh.IsEmpty())
        return 0;
    mUnloaded = false;
    return mMesh.Load(flags) < 0 ? E_FAIL : 0;
}

int CStaticObject3D::UnLoad(int flags)
{
    if (!mMesh.IsEmpty())
    {
        mMesh.UnLoad(flags);
        mUnloaded = true;
    }
    return 0;
}

int CStaticObject3D::Release()
{
    ClearModel();
    return CBaseGeometryObject::Release();
}

int CStaticObject3D::Update(float, CMouseCursor*)
{
    return 0;
}

qelcore::CRenderSystem* CStaticObject3D::PrepareDraw()
{
    if (!GetVisible() || mMesh.IsEmpty())
        return nullptr;
    qelcore::CRenderSystem* rs = GetRenderSystem();
    if (!rs)
        return nullptr;
    if (mUnloaded)
    {
        // mReloadLogged is not reset by a new model or another UnLoad, so an object logs this once
        // in its life.
        if (!mReloadLogged)
        {
            QEL_LOG_INFO(L"Model \"%s\" (object \"%s\") is drawn after UnLoad: loading it again.",
                         mMesh.GetNameModel().c_str(), GetName());
            mReloadLogged = true;
        }
        mMesh.Load(mLoadFlags);
        // Cleared whatever Load returned, so the reload is tried once per UnLoad and not at every
        // draw.
        mUnloaded = false;
    }
    return rs;
}

void CStaticObject3D::ApplyTransform(qelcore::CRenderSystem& rs) const
{
    if (GetRender2D())
        rs.SetTransform3DWorld2D(GetTempMatrix3D());
    else
        rs.SetTransform(D3DTS_WORLD, GetTempMatrix3D());
}

void CStaticObject3D::Draw(const qelcore::SMeshDrawOptions& options, bool ownTransform)
{
    qelcore::CRenderSystem* rs = PrepareDraw();
    if (!rs)
        return;
    if (ownTransform)
        ApplyTransform(*rs);
    qelcore::SMeshDrawOptions o = options;
    // Set on a copy, and overrides any depthOff the caller passed: the object's own switch decides
    // for every draw style.
    o.depthOff = GetZEnableObject() == 0;
    rs->RenderMeshWith(mMesh, o);
}

int CStaticObject3D::Render()
{
    Draw(OwnDrawOptions());
    return 0;
}

void CStaticObject3D::RenderAsOverlay(float alpha)
{
    Draw(OverlayDrawOptions(alpha));
}

void CStaticObject3D::RenderAsOverlayZ(float alpha)
{
    qelcore::SMeshDrawOptions o = OverlayDrawOptions(alpha);
    o.overlayDepthTest = true;
    Draw(o);
}

void CStaticObject3D::RenderTruncateTexture()
{
    qelcore::SMeshDrawOptions o;
    o.mode = qelcore::EDrawMode::DepthOnly;
    Draw(o);
}

void CStaticObject3D::RenderShadow(float dx, float dz, float alpha)
{
    RenderShadow(dx, dz, alpha, 0.0f, 0.0f, 0.0f, 1.0f);
}

void CStaticObject3D::RenderShadow(float dx, float dz, float alpha, float r, float g, float b, float a)
{
    qelcore::SMeshDrawOptions o = OwnDrawOptions();
    o.mode = qelcore::EDrawMode::Shadow;
    o.shadowOffset = {dx, 0.0f, dz};
    // The two alphas multiply: alpha 0.5 with a 0.8 gives 0.4. The short form passes a as 1, so
    // its alpha goes through unchanged.
    o.shadowColour = {r, g, b, alpha * a};
    Draw(o);
}

void CStaticObject3D::RenderEx(int ownTextures, int ownSetting, int ownMaterial, int objectAlpha,
                               int ownTransform)
{
    qelcore::SMeshDrawOptions o;
    // The first two flags are inverted, because the options name the bound state while the
    // arguments name the object's own. (1, 1, 0, 1, 1) gives boundTexture false, boundSetting
    // false, ownMaterial false and objectAlpha GetAlpha().
    o.boundTexture = ownTextures == 0;
    o.boundSetting = ownSetting == 0;
    o.ownMaterial = ownMaterial != 0;
    o.objectAlpha = objectAlpha != 0 ? GetAlpha() : 1.0f;
    Draw(o, ownTransform != 0);
}
} // namespace qelgame
