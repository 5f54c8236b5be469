#pragma once
// The contents of a model container (.QELM drawn models, .QELT hit models, .QELP point sets) once
// read: per named model its stored node transform, its box, its sub-meshes as non-indexed
// triangle lists of 24-byte vertices, its pick triangles and its points, all in model space.
// Objects read it through CRenderSystem::GetModelData; meshes are built from it.

#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"
#include "engine/render/D3DCompat.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qelcore
{
// The vertex layout of meshes and of "XYZDiffuseTex1" draws (the GPU reads it as it is).
struct SVertex
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(SVertex) == 24 && offsetof(SVertex, colour) == 12 && offsetof(SVertex, u) == 16);

struct SModelPart
{
    std::wstring material; // the material's name: the sub-mesh's render setting when one has it
    D3DCOLORVALUE diffuse{1, 1, 1, 1};
    std::wstring texture;          // base-colour texture file; empty for none
    std::vector<SVertex> vertices; // three per triangle
    // Morph targets (vertex animation): per target, the position offset of each of the vertices.
    std::vector<std::vector<qelmath::Vec3<float>>> morphTargets;
};

struct SModelData
{
    std::wstring name;
    qelmath::Mat4<float> transform = qelmath::Mat4<float>::Identity(); // global node transform
    qelmath::AABBox3<float> box;                                       // of triangles and points
    std::vector<SModelPart> parts;
    std::vector<qelmath::Vec3<float>> triangles; // every part's triangles, three corners each
    std::vector<qelmath::Vec3<float>> points;    // POINTS primitives, in file order
};

struct SModelFile
{
    std::wstring file;              // the name it was loaded by
    std::vector<SModelData> models; // named nodes with a mesh, in node order
    struct SNode
    {
        std::wstring name;
        qelmath::Mat4<float> transform;
    };
    std::vector<SNode> nodes; // every named node, mesh or not

    // The model of that name; null or empty name: the first. Null when absent.
    const SModelData* Find(const wchar_t* name) const;
    // The global transform of any named node; false when absent.
    bool FindTransform(const wchar_t* name, qelmath::Mat4<float>& out) const;
};
} // namespace qelcore
