#pragma once
// qelcore::CMesh: a drawable model, a list of sub-meshes each with its material, render setting,
// two texture stages and a vertex buffer of 24-byte vertices (position, D3DCOLOR, uv) forming a
// non-indexed triangle list. A mesh is a copyable value: copies share the vertex buffers and
// textures (writes through Lock/Unlock reach every copy) and own their materials, settings, alpha,
// filtering and clamping. CRenderSystem::LoadMesh fills it from a model container.

#include "engine/render/BaseMesh.h"
#include "engine/render/D3DCompat.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexBuffer.h"

#include <vector>

namespace qelcore
{
struct SSubMesh
{
    D3DMATERIAL9 material{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    int renderSeting = 0;
    CTexture texture[2];
    CVertexBuffer vertices;
    int vertexCount = 0;
};

class CMesh : public CBaseMesh
{
public:
    int GetSubMeshCount() const { return static_cast<int>(mSubMeshes.size()); }
    // An index out of range gives an empty record.
    const SSubMesh& GetSubMesh(int i) const;
    void SetSubMesh(int i, const SSubMesh& rec);
    // Appends a sub-mesh (meshes built in code); answers its index.
    int AddSubMesh(const SSubMesh& rec);

    D3DMATERIAL9 GetD3DMaterial(int i) const { return GetSubMesh(i).material; }
    void SetD3DMaterial(int i, const D3DMATERIAL9& m);
    CTexture GetTexture(int i, int stage) const;
    void SetTexture(int i, int stage, const CTexture& t);
    int GetRenderSeting(int i) const { return GetSubMesh(i).renderSeting; }
    void SetRenderSeting(int i, int id);

    // The mesh alpha, multiplying every sub-mesh (SetAlpha and SetAlphaAll are the same).
    void SetAlphaAll(float a) { mAlpha = a; }
    void SetAlpha(float a) { mAlpha = a; }
    float GetAlpha() const { return mAlpha; }
    // true: trilinear filtering with mip-maps; false: bilinear without. Default true.
    void SetAllSmooth(bool smooth) { mSmooth = smooth; }
    bool IsSmooth() const { return mSmooth; }
    // true: texture coordinates clamp to the edge (default); false: they wrap (UV scrolling).
    void SetAllTextureClamp(bool clamp) { mClamp = clamp; }
    bool IsTextureClamp() const { return mClamp; }

    // 2: a copy sharing vertex buffers and textures (as copying does); other values: a copy with
    // vertex buffers of its own (textures stay shared: they are never written through a mesh).
    CMesh Clone(int share) const;

    // Makes vertex buffers and textures resident. Negative for a mesh without sub-meshes.
    int Load(int flags = 0);
    // Frees GPU copies: bit 0x2 textures only, any other bit vertex buffers too. Everything comes
    // back by Load or by the next draw.
    int UnLoad(int flags = 0x3);
    // Back to an empty mesh (this copy only).
    void Release();
    bool IsEmpty() const { return mSubMeshes.empty(); }

private:
    std::vector<SSubMesh> mSubMeshes;
    float mAlpha = 1.0f;
    bool mSmooth = true;
    bool mClamp = true;
};
} // namespace qelcore
