/*
 * Builds glTF models as text in memory and gives tests a null-device scene over a temporary
 * directory to load them from. Quad and Points append raw floats to one byte buffer and JSON
 * fragments to lists, and the fragments refer to each other by list position, so the order of
 * appending matters. Text joins the lists and embeds the bytes as base64. A test writes that text
 * with Write, then loads the model by file name through core.
 */
#pragma once
// Scene objects over a temporary game root: the null-device core, small model containers written by
// the test (flat quads with a material, point sets), an XML Properties element from text, and the
// vertices a draw or a vertex buffer holds.

#include "engine/base/GameRand.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "tests/engine/objects/ObjectTestSupport.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace merrow::test
{
// A glTF container built in memory: every node a quad in the x-z plane or a point set.
class CModelWriter
{
public:
    // A w x h quad centred on the node, stored at (x, y, z), with a material of that name and
    // diffuse alpha.
    CModelWriter& Quad(const std::string& name, float w, float h, float x = 0, float y = 0, float z = 0,
                       float alpha = 1.0f, const std::string& material = "MT_TEST")
    {
        // Two triangles with y 0 throughout, and v 0 along the edge of larger z. A 400 x 200 quad
        // spans x -200..200 and z -100..100 around its node; stored at z 100 it covers z 0..200.
        const float x0 = -w / 2, x1 = w / 2, z0 = -h / 2, z1 = h / 2;
        const float pos[] = {x0, 0, z1, x1, 0, z1, x0, 0, z0, x1, 0, z1, x1, 0, z0, x0, 0, z0};
        const float uv[] = {0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1};
        const int p = Accessor(pos, 18, "VEC3", true);
        const int t = Accessor(uv, 12, "VEC2", false);
        // The material goes in before the mesh, which refers to it as the last one in the list.
        // Each quad adds its own material, even when the name repeats.
        mMaterials.push_back("{\"name\":\"" + material +
                             "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,1,1," + Num(alpha) + "]}}");
        mMeshes.push_back("{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(p) +
                          ",\"TEXCOORD_0\":" + std::to_string(t) +
                          "},\"mode\":4,\"material\":" + std::to_string(mMaterials.size() - 1) + "}]}");
        Node(name, x, y, z);
        return *this;
    }
    // A point set of these points (model space), stored at (x, y, z).
    CModelWriter& Points(const std::string& name, const std::vector<qelmath::Vec3<float>>& points,
                         float x = 0, float y = 0, float z = 0)
    {
        // Three points become nine floats, from which Accessor works out a count of 3.
        std::vector<float> f;
        for (const auto& v : points)
            f.insert(f.end(), {v.x, v.y, v.z});
        const int p = Accessor(f.data(), static_cast<int>(f.size()), "VEC3", true);
        mMeshes.push_back("{\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(p) +
                          "},\"mode\":0}]}");
        Node(name, x, y, z);
        return *this;
    }
    std::string Text() const
    {
        // byteLength is the size of the raw bytes, not of the longer base64 text. The members are
        // only read, so more models can be added and Text called again.
        return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + Join(mRoots) +
               "]}],\"nodes\":[" + Join(mNodes) + "],\"meshes\":[" + Join(mMeshes) + "],\"materials\":[" +
               Join(mMaterials) + "],\"accessors\":[" + Join(mAccessors) + "],\"bufferViews\":[" +
               Join(mViews) + "],\"buffers\":[{\"byteLength\":" + std::to_string(mBytes.size()) +
               ",\"uri\":\"data:application/octet-stream;base64," + Base64() + "\"}]}";
    }

private:
    static std::string Num(float v)
    {
        char b[32];
        // Nine significant digits are enough for a float to read back as the same value.
        std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
        return b;
    }
    static std::string Join(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& e : v)
            s += (s.empty() ? "" : ",") + e;
        return s;
    }
    void Node(const std::string& name, float x, float y, float z)
    {
        // The node's index is the list size before the push. Its mesh is the last one pushed, so
        // callers must add the mesh first.
        mRoots.push_back(std::to_string(mNodes.size()));
        mNodes.push_back("{\"name\":\"" + name + "\",\"mesh\":" + std::to_string(mMeshes.size() - 1) +
                         ",\"translation\":[" + Num(x) + "," + Num(y) + "," + Num(z) + "]}");
    }
    int Accessor(const float* f, int n, const char* type, bool bounds)
    {
        const int comps = std::string(type) == "VEC3" ? 3 : 2;
        std::string minmax;
        if (bounds)
        {
            // The bounds are taken per component with i % 3, so they hold only for VEC3 data. glTF
            // requires min and max on POSITION, which is why only positions ask for them.
            float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
            for (int i = 0; i < n; ++i)
            {
                lo[i % 3] = std::min(lo[i % 3], f[i]);
                hi[i % 3] = std::max(hi[i % 3], f[i]);
            }
            minmax = ",\"min\":[" + Num(lo[0]) + "," + Num(lo[1]) + "," + Num(lo[2]) + "],\"max\":[" +
                     Num(hi[0]) + "," + Num(hi[1]) + "," + Num(hi[2]) + "]";
        }
        // The new data starts where the buffer ended. For a single quad, the 18 position floats
        // take bytes 0..71 and the 12 texture floats start at 72. Every block is a multiple of
        // four bytes, which keeps the floats aligned as glTF demands.
        const std::size_t offset = mBytes.size();
        mBytes.resize(offset + static_cast<std::size_t>(n) * 4);
        std::memcpy(mBytes.data() + offset, f, static_cast<std::size_t>(n) * 4);
        mViews.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                         ",\"byteLength\":" + std::to_string(n * 4) + "}");
        mAccessors.push_back("{\"bufferView\":" + std::to_string(mViews.size() - 1) +
                             ",\"componentType\":5126,\"count\":" + std::to_string(n / comps) +
                             ",\"type\":\"" + type + "\"" + minmax + "}");
        return static_cast<int>(mAccessors.size()) - 1;
    }
    std::string Base64() const
    {
        static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string s;
        for (std::size_t i = 0; i < mBytes.size(); i += 3)
        {
            // Three bytes fill 24 bits and give four characters. A single byte left over ends in
            // two '=' and a pair in one. One quad's 120 bytes become 160 characters without
            // padding.
            std::uint32_t v = static_cast<std::uint32_t>(mBytes[i]) << 16;
            if (i + 1 < mBytes.size())
                v |= static_cast<std::uint32_t>(mBytes[i + 1]) << 8;
            if (i + 2 < mBytes.size())
                v |= mBytes[i + 2];
            s += k[(v >> 18) & 63];
            s += k[(v >> 12) & 63];
            s += i + 1 < mBytes.size() ? k[(v >> 6) & 63] : '=';
            s += i + 2 < mBytes.size() ? k[v & 63] : '=';
        }
        return s;
    }

    std::vector<std::string> mRoots, mNodes, mMeshes, mMaterials, mAccessors, mViews;
    std::vector<std::uint8_t> mBytes;
};

// One vertex of the 24-byte layout.
struct SVertex24
{
    // The field order and sizes must match the buffer, because Vertices copies raw bytes over
    // them: 12 for the position, 4 for the colour, 8 for the texture coordinates.
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

// The caller must make sure that count vertices are really there. With null bytes the result still
// has count entries, all zero.
inline std::vector<SVertex24> Vertices(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<SVertex24> out(count);
    if (bytes && count)
        std::memcpy(out.data(), bytes, count * sizeof(SVertex24));
    return out;
}

struct SObjectFixture : ::testing::Test
{
    // A fixed seed makes the random counts and places the same in each test, whatever ran before
    // it.
    SObjectFixture() { qelcore::GameSrand(7); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // The Properties element of an _anim entry, from its text.
    TiXmlElement* Props(const std::string& xml)
    {
        // The document owns the element that is returned, so it stays in docs and the pointer is
        // good until the fixture ends.
        docs.push_back(std::make_unique<TiXmlDocument>());
        EXPECT_TRUE(docs.back()->Parse(xml)) << xml;
        return docs.back()->FirstChildElementUpper("Properties");
    }

    // Declared before scene, which is built from its path; core and rs in turn refer into scene.
    // Destruction runs backwards, so the scene is gone before the directory object.
    TempDir dir;
    SNullScene scene{dir.Str()};
    qelgame::CGameCore* core = &scene.core;
    qelcore::CRenderSystem& rs = scene.rs;
    std::vector<std::unique_ptr<TiXmlDocument>> docs;
};
} // namespace merrow::test
