/*
 * Keeps a mesh's sub-mesh list and moves its buffers and textures in and out of residence. Setters
 * ignore an index out of range, and getters fall back to an empty record through GetSubMesh.
 */
#include "engine/render/Mesh.h"

#include "engine/base/Result.h"

namespace qelcore
{
const SSubMesh& CMesh::GetSubMesh(int i) const
{
    // Static, so the returned reference outlives the call; a reference to a real sub-mesh lasts
    // only until the list changes, as in AddSubMesh.
    static const SSubMesh kEmpty;
    if (i < 0 || i >= GetSubMeshCount())
        return kEmpty;
    return mSubMeshes[static_cast<std::size_t>(i)];
}

void CMesh::SetSubMesh(int i, const SSubMesh& rec)
{
    if (i >= 0 && i < GetSubMeshCount())
        mSubMeshes[static_cast<std::size_t>(i)] = rec;
}

int CMesh::AddSubMesh(const SSubMesh& rec)
{
    mSubMeshes.push_back(rec);
    return GetSubMeshCount() - 1;
}

void CMesh::SetD3DMaterial(int i, const D3DMATERIAL9& m)
{
    if (i >= 0 && i < GetSubMeshCount())
        mSubMeshes[static_cast<std::size_t>(i)].material = m;
}

CTexture CMesh::GetTexture(int i, int stage) const
{
    if (stage < 0 || stage > 1)
        return {};
    return GetSubMesh(i).texture[stage];
}

void CMesh::SetTexture(int i, int stage, const CTexture& t)
{
    if (i >= 0 && i < GetSubMeshCount() && stage >= 0 && stage <= 1)
        mSubMeshes[static_cast<std::size_t>(i)].texture[stage] = t;
}

void CMesh::SetRenderSeting(int i, int id)
{
    if (i >= 0 && i < GetSubMeshCount())
        mSubMeshes[static_cast<std::size_t>(i)].renderSeting = id;
}

CMesh CMesh::Clone(int share) const
{
    CMesh copy = *this;
    if (share == 2)
        return copy;
    // The copy above still shares its vertex data, so each sub-mesh gets a new block with the same
    // bytes and layout. Sub-meshes without data stay as they are.
    for (auto& sub : copy.mSubMeshes)
    {
        const auto& src = sub.vertices.Data();
        if (!src)
            continue;
        auto own = std::make_shared<SVertexBufferData>();
        own->ctx = src->ctx;
        own->bytes = src->bytes;
        own->stride = src->stride;
        own->fvf = src->fvf;
        sub.vertices = CVertexBuffer(own);
    }
    return copy;
}

int CMesh::Load(int)
{
    if (mSubMeshes.empty())
        return E_FAIL;
    for (auto& sub : mSubMeshes)
    {
        sub.vertices.Resident();
        for (auto& t : sub.texture)
            if (!t.IsEmpty())
                t.Load();
    }
    return S_OK;
}

int CMesh::UnLoad(int flags)
{
    for (auto& sub : mSubMeshes)
    {
        for (auto& t : sub.texture)
            t.UnLoad();
        // The default 0x3 leaves 0x1 after masking, so vertices go too; 0x2 and 0 both leave
        // nothing and free textures only.
        if (flags & ~0x2)
            sub.vertices.UnLoad();
    }
    return S_OK;
}

void CMesh::Release()
{
    mSubMeshes.clear();
    mAlpha = 1.0f;
    mSmooth = true;
    mClamp = true;
    ClearModelInfo();
}
} // namespace qelcore
