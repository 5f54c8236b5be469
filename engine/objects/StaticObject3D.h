#pragma once
// CStaticObject3D: one drawn model placed in the world, the engine's plain scene and interface
// object. It owns a mesh (one named model of a container, or a mesh handed over by SetMesh) and draws
// it under its drawing matrix D, with the camera's transform or, after SetRender2D(1), the fixed 2D
// transform; colours and alphas as the render system combines them, times the object alpha.
//
// Every draw is skipped while the object is invisible or has no mesh, and draws in the depth state
// set on the render system unless SetZEnableObject(0) switches depth off for this object. The draws
// set the render system's world transform and leave it so; its other states stay as they were.
// After UnLoad the object keeps its mesh description and placement; the next draw loads it again.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"

namespace qelcore
{
struct SMeshDrawOptions;
}

namespace qelgame
{
class CStaticObject3D : public CBaseGeometryObject
{
public:
    explicit CStaticObject3D(CGameCore* core);
    ~CStaticObject3D() override;

    // Loads the named model (null or empty: the first) of a .QELM or .QELT container through the
    // Models category with its textures and materials, then places the object at the model's home
    // (LoadTransformForMesh). A second call replaces the model. False (logged) when the file or the
    // model is missing or unreadable: the object is then empty and draws nothing.
    bool LoadModel(const wchar_t* file, const wchar_t* modelName, int flags, void* data);

    // The object's mesh (empty without a model); changes to it show at the next draw.
    qelcore::CMesh* GetMesh() { return &mMesh; }
    const qelcore::CMesh* GetMesh() const { return &mMesh; }
    // Takes a copy of a mesh (a CMesh::Clone(2) copy shares its vertex buffers and textures) with its
    // stored transform and box, and places the object at that transform as LoadModel does.
    void SetMesh(const qelcore::CMesh& mesh);

    // Makes the mesh resident again after UnLoad. 0; also 0 without a model (nothing to load).
    int Load(int flags) override;
    // Frees the mesh's GPU copies (bit 0x2 textures only, other bits vertex buffers too); the
    // description and the placement stay. 0.
    int UnLoad(int flags) override;
    // Drops the mesh, its stored transform and box; the placement stays. 0.
    int Release() override;

    // Draws the mesh. 0.
    int Render() override;
    // No animation: nothing to do. 0.
    int Update(float dt, CMouseCursor* cursor) override;

    // Draws the model again added on top with this alpha (values above 1 brighten further, clamped
    // per channel), in the current depth state.
    void RenderAsOverlay(float alpha);
    // The same with depth test on (less or equal) and no depth write.
    void RenderAsOverlayZ(float alpha);
    // Draws into depth only: colour writes off, texels below alpha 0.5 discarded, depth test and
    // write on. A mask (following the object's scale) that cuts later depth-tested draws behind it.
    void RenderTruncateTexture();
    // The model's silhouette (its texture alpha) offset by (dx, 0, dz) world units, alpha-blended,
    // colour replaced by (r, g, b) (black in the short form); alpha = texel alpha x alpha x a x
    // object alpha.
    void RenderShadow(float dx, float dz, float alpha);
    void RenderShadow(float dx, float dz, float alpha, float r, float g, float b, float a);
    // A draw whose 1-flags use the object's own textures / render settings / sub-mesh materials /
    // object alpha / transform and whose 0-flags what is set on the render system: bound texture,
    // bound setting, SetMaterial's diffuse, alpha 1, the current world transform. (1, 1, 0, 1, 1) draws
    // the model tinted by the material just set. The render system's material stays as it is.
    void RenderEx(int ownTextures, int ownSetting, int ownMaterial, int objectAlpha, int ownTransform);

private:
    // The render system when there is something to draw, after reloading an unloaded mesh.
    qelcore::CRenderSystem* PrepareDraw();
    void ApplyTransform(qelcore::CRenderSystem& rs) const;
    void Draw(const qelcore::SMeshDrawOptions& options, bool ownTransform = true);
    void ClearModel();

    qelcore::CMesh mMesh;
    bool mUnloaded = false;
    bool mReloadLogged = false;
    int mLoadFlags = 0;
};
} // namespace qelgame
