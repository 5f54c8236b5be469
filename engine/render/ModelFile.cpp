/*
 * Turns glTF bytes, text or binary, into named models with expanded triangles, points, materials
 * and morph offsets. ParseModelFile has LoadGltfDocument check the JSON depth and run tinygltf,
 * then works out global node transforms and calls ReadGltfMesh for each named node with a mesh.
 * That hands each primitive to SReader, which pulls numbers through the accessor readers and
 * appends to the model. A document that fails to load fails the call, while a bad primitive,
 * texture or morph target costs only a warning and the rest is kept.
 */
#include "engine/render/ModelFile.h"

#include "engine/base/TextCodec.h"
#include "engine/render/GltfConfig.h"
#include "engine/render/RenderFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace qelcore
{
namespace
{
using Mat4f = qelmath::Mat4<float>;
using Vec3f = qelmath::Vec3<float>;

// tinygltf reaches external buffers through these four callbacks, so their paths are looked up in
// the Models category like the container itself.
bool FsFileExists(const std::string& path, void*)
{
    return FindDataFile(Utf8ToWide(path), kCategoryModels);
}
std::string FsExpand(const std::string& path, void*)
{
    // Paths go through unchanged, with no expansion of home directories or environment variables.
    return path;
}
bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void*)
{
    if (ReadDataFile(Utf8ToWide(path), kCategoryModels, *out))
        return true;
    if (err)
        *err = "not found";
    return false;
}
bool FsWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*)
{
    // Loading never needs to write, so any attempt is reported as failed.
    return false;
}

// Embedded pictures are not textures of ours: textures are named by file.
bool IgnoreEmbeddedImage(tinygltf::Image* image, const int index, std::string*, std::string* warn, int, int,
                         const unsigned char*, int, void*)
{
    if (warn)
        *warn += "image " + std::to_string(index) + " (" + image->name +
                 ") is embedded; textures must be named by file\n";
    // Success is reported although nothing was decoded, because false would make tinygltf fail the
    // whole document over one picture.
    return true;
}

// Turns percent escapes into raw bytes in one pass: "my%20skin.png" becomes "my skin.png". A
// percent sign without two hex digits after it is kept as it stands, so "50%.png" is unchanged.
std::string UriDecode(const std::string& s)
{
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // The digits are checked first because stoi throws on text that is no number.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2])))
        {
            r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            r += s[i];
    }
    return r;
}

Mat4f NodeMatrix(const tinygltf::Node& node)
{
    Mat4f m = Mat4f::Identity();
    // A full matrix takes precedence over separate scale, rotation and translation. Entry 12, the
    // x translation in glTF, lands in m[3][0], the translation row.
    if (node.matrix.size() == 16)
    {
        // glTF stores column-vector matrices column by column, which read in order are the rows
        // of the same transform in our row-vector convention.
        for (int i = 0; i < 16; ++i)
            m.m[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    // Absent parts stay identity, so a node with no transform at all yields the identity matrix.
    Mat4f s = Mat4f::Identity(), r = Mat4f::Identity(), t = Mat4f::Identity();
    if (node.scale.size() == 3)
        s = Mat4f::Scale({float(node.scale[0]), float(node.scale[1]), float(node.scale[2])});
    if (node.rotation.size() == 4)
    {
        r = Mat4f::RotationQuat(float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
                                float(node.rotation[3]));
    }
    if (node.translation.size() == 3)
        t = Mat4f::Translation(
            {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])});
    // With row vectors the leftmost factor acts first: scale, then rotation, then translation.
    // Scale 2 with translation (10, 0, 0) takes (1, 0, 0) to (12, 0, 0); the reverse order would
    // give (22, 0, 0).
    return s * r * t;
}

// True when count elements of elem bytes, stride apart from offset, lie inside the view and the view
// inside the buffer (written so that no sum can overflow).
bool SpanFits(const tinygltf::BufferView& view, std::size_t dataSize, std::size_t offset, std::size_t count,
              std::size_t elem, std::size_t stride)
{
    // Subtracting only after the comparison keeps the unsigned difference from wrapping; the
    // second half relies on the first.
    if (view.byteOffset > dataSize || view.byteLength > dataSize - view.byteOffset)
        return false;
    if (count == 0)
        return true;
    if (offset > view.byteLength || elem > view.byteLength - offset || stride == 0)
        return false;
    // The last element needs only its own bytes, not a full stride. With a view of 100 bytes,
    // offset 4, elements of 12 and stride 24, (100 - 4 - 12) / 24 is 3, so four elements fit and a
    // fifth does not.
    return count - 1 <= (view.byteLength - offset - elem) / stride;
}

// The buffer view and buffer bytes an accessor reads; false with a reason naming it when either is missing.
bool AccessorStorage(const tinygltf::Model& model, const tinygltf::Accessor& acc, const std::string& what,
                     const tinygltf::BufferView*& view, const std::vector<unsigned char>*& data,
                     std::string& error)
{
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
    {
        error = what + " has no buffer view";
        return false;
    }
    // Both results point into the model and own nothing, so they hold only while its view and
    // buffer lists stay unchanged.
    view = &model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
    if (view->buffer < 0 || view->buffer >= static_cast<int>(model.buffers.size()))
    {
        error = "buffer view without buffer";
        return false;
    }
    data = &model.buffers[static_cast<std::size_t>(view->buffer)].data;
    return true;
}
} // namespace

// Reads the first components values of each element as floats, packed without gaps, so a caller
// gets the element count back by dividing the size of out by components. An accessor with no
// elements succeeds with an empty result. On failure error says why, and out is not to be used,
// since it may already have been resized.
bool ReadGltfAccessor(const tinygltf::Model& model, int index, int components, std::vector<float>& out,
                      std::string& error)
{
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    {
        error = "accessor " + std::to_string(index) + " missing";
        return false;
    }
    const tinygltf::Accessor& acc = model.accessors[static_cast<std::size_t>(index)];
    if (acc.sparse.isSparse)
    {
        error = "sparse accessors are not supported";
        return false;
    }
    int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type));
    int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
    // A wider accessor will do: a VEC4 read with three components leaves the fourth value unread.
    // Unknown types and component types give non-positive sizes and are refused here, before they
    // can enter the size arithmetic.
    if (have < components || have > 4 || size <= 0)
    {
        error = "accessor " + std::to_string(index) + " has the wrong type";
        return false;
    }
    const tinygltf::BufferView* viewPtr = nullptr;
    const std::vector<unsigned char>* dataPtr = nullptr;
    if (!AccessorStorage(model, acc, "accessor " + std::to_string(index), viewPtr, dataPtr, error))
        return false;
    const tinygltf::BufferView& view = *viewPtr;
    const auto& data = *dataPtr;
    // The element size counts what is stored, not what is wanted, so a VEC4 of floats takes 16
    // bytes even when three values are read. A view stride of zero means the elements are tightly
    // packed.
    std::size_t elem = static_cast<std::size_t>(have) * size;
    std::size_t stride = view.byteStride ? view.byteStride : elem;
    std::size_t start = view.byteOffset + acc.byteOffset;
    // Must come before the resize and the reads: it proves that each element lies inside the
    // buffer, which also bounds the count taken from the file.
    if (!SpanFits(view, data.size(), acc.byteOffset, acc.count, elem, stride))
    {
        error = "accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    out.resize(acc.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < acc.count; ++i)
    {
        const unsigned char* p = data.data() + start + i * stride;
        for (int c = 0; c < components; ++c)
        {
            const unsigned char* q = p + static_cast<std::size_t>(c) * size;
            float v = 0.0f;
            switch (acc.componentType)
            {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied rather than cast, because the byte address need not be aligned for a
                // float.
                std::memcpy(&v, q, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                v = acc.normalized ? q[0] / 255.0f : q[0];
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // Signed normalised values have one code too many: -128 / 127 is about -1.008 and
                // is clamped to -1. The 16-bit case below does the same for -32768.
                v = acc.normalized ? std::max(static_cast<std::int8_t>(q[0]) / 127.0f, -1.0f)
                                   : static_cast<std::int8_t>(q[0]);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            {
                std::uint16_t u = static_cast<std::uint16_t>(q[0] | (q[1] << 8));
                v = acc.normalized ? u / 65535.0f : u;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT:
            {
                std::int16_t s = static_cast<std::int16_t>(q[0] | (q[1] << 8));
                v = acc.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                break;
            }
            default:
                error = "accessor " + std::to_string(index) + " has an unsupported component type";
                return false;
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
        }
    }
    return true;
}

namespace
{
// Reads an index list into 32-bit values, whatever width the file stores. It checks only that the
// bytes exist; whether an index names a real vertex is for ReadPrimitive to check, as the vertex
// count is known there.
bool ReadIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out, std::string& error)
{
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    {
        error = "index accessor missing";
        return false;
    }
    const tinygltf::Accessor& acc = model.accessors[static_cast<std::size_t>(index)];
    int ct = acc.componentType;
    if (acc.type != TINYGLTF_TYPE_SCALAR ||
        (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
    {
        error = "indices must be unsigned scalars";
        return false;
    }
    // Unsigned ints of up to 32 bits are exact in a double but not in a float; read raw bytes.
    const tinygltf::BufferView* viewPtr = nullptr;
    const std::vector<unsigned char>* dataPtr = nullptr;
    if (acc.sparse.isSparse)
    {
        error = "index accessor has no buffer view";
        return false;
    }
    if (!AccessorStorage(model, acc, "index accessor", viewPtr, dataPtr, error))
        return false;
    const tinygltf::BufferView& view = *viewPtr;
    const auto& data = *dataPtr;
    std::size_t size =
        static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(ct)));
    std::size_t stride = view.byteStride ? view.byteStride : size;
    if (!SpanFits(view, data.size(), acc.byteOffset, acc.count, size, stride))
    {
        error = "indices run past their buffer";
        return false;
    }
    out.resize(acc.count);
    const unsigned char* base = data.data() + view.byteOffset + acc.byteOffset;
    for (std::size_t i = 0; i < acc.count; ++i)
    {
        const unsigned char* q = base + i * stride;
        // Put together byte by byte, low byte first as glTF stores them, so neither alignment nor
        // the host's byte order matters. The 16-bit bytes 34 12 (hex) give 0x1234.
        std::uint32_t v = q[0];
        if (size >= 2)
            v |= static_cast<std::uint32_t>(q[1]) << 8;
        if (size == 4)
            v |= (static_cast<std::uint32_t>(q[2]) << 16) | (static_cast<std::uint32_t>(q[3]) << 24);
        out[i] = v;
    }
    return true;
}

// Packs colour channels of 0 to 1 into a D3DCOLOR, alpha in the top byte. Values outside the range
// are clamped so they cannot spill into a neighbouring channel, and the rest are rounded: (1, 0.5,
// 0, 1) becomes 0xFFFF8000, as 127.5 rounds up to 128.
D3DCOLOR PackColour(float r, float g, float b, float a)
{
    auto byte = [](float v)
    { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return D3DCOLOR_ARGB(byte(a), byte(r), byte(g), byte(b));
}

// The corner order of every triangle of a primitive, as indices into its vertices.
bool TriangleCorners(int mode, const std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& out)
{
    std::size_t n = order.size();
    switch (mode)
    {
    case TINYGLTF_MODE_TRIANGLES:
        // One or two left-over indices form no triangle and are dropped: seven indices give two
        // triangles.
        out.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n - n % 3));
        return true;
    case TINYGLTF_MODE_TRIANGLE_STRIP:
        // Vertices 0 1 2 3 become 0 1 2 and 2 1 3. Testing i + 2 < n, not i < n - 2, keeps the
        // unsigned size from wrapping for short lists.
        for (std::size_t i = 0; i + 2 < n; ++i)
        {
            // Every other triangle of a strip is flipped back to the strip's winding.
            out.push_back(order[i + (i & 1)]);
            out.push_back(order[i + 1 - (i & 1)]);
            out.push_back(order[i + 2]);
        }
        return true;
    case TINYGLTF_MODE_TRIANGLE_FAN:
        // The first vertex belongs to every triangle: 0 1 2 3 becomes 0 1 2 and 0 2 3.
        for (std::size_t i = 1; i + 1 < n; ++i)
        {
            out.push_back(order[0]);
            out.push_back(order[i]);
            out.push_back(order[i + 1]);
        }
        return true;
    default:
        // Lines and points have no triangles; ReadPrimitive takes points out before it calls here.
        return false;
    }
}

// Carries the document and the warning list through the reading of one mesh. It borrows both, so
// it must not outlive them.
struct SReader
{
    const tinygltf::Model& model;
    // May be null, in which case Warn drops its messages.
    std::vector<std::string>* warnings;

    void Warn(const std::string& w)
    {
        if (warnings)
            warnings->push_back(w);
    }

    // Fills in the part's material name, colour and texture file. The name and colour are set
    // before the texture is followed, so a broken texture reference costs only the texture. An
    // index of -1, a primitive without material, leaves the part's defaults.
    void ReadMaterial(int index, SModelPart& part)
    {
        if (index < 0 || index >= static_cast<int>(model.materials.size()))
            return;
        const tinygltf::Material& mat = model.materials[static_cast<std::size_t>(index)];
        part.material = Utf8ToWide(mat.name);
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            part.diffuse = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
        int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
        if (tex < 0)
            return;
        if (tex >= static_cast<int>(model.textures.size()))
        {
            Warn("material " + mat.name + " names a missing texture");
            return;
        }
        // A glTF texture names its picture indirectly, through an index into the images, so both
        // steps are checked.
        int src = model.textures[static_cast<std::size_t>(tex)].source;
        if (src < 0 || src >= static_cast<int>(model.images.size()))
        {
            Warn("material " + mat.name + " has a texture without image");
            return;
        }
        const tinygltf::Image& img = model.images[static_cast<std::size_t>(src)];
        // An empty URI means the picture sits in a buffer, and a "data:" prefix that it is inside
        // the text; neither gives a file name to load.
        if (img.uri.empty() || img.uri.rfind("data:", 0) == 0)
        {
            Warn("material " + mat.name + ": the texture is not named by file");
            return;
        }
        // Escapes are decoded to bytes before the UTF-8 conversion, since one character may span
        // several of them: "%C3%A9" is a single letter.
        part.texture = Utf8ToWide(UriDecode(img.uri));
    }

    // Adds one primitive to the model, either as points or as a new part. The positions, indices
    // and mode are checked before anything is appended, so a skipped primitive leaves the model as
    // it was. Bad texture coordinates or colours are dropped and the geometry is kept.
    void ReadPrimitive(const tinygltf::Primitive& prim, SModelData& out)
    {
        std::string err;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end())
        {
            Warn("model " + WideToUtf8(out.name) + ": a primitive without POSITION skipped");
            return;
        }
        std::vector<float> p;
        if (!ReadGltfAccessor(model, pos->second, 3, p, err))
        {
            Warn("model " + WideToUtf8(out.name) + ": " + err);
            return;
        }
        std::size_t count = p.size() / 3;
        std::vector<std::uint32_t> order;
        if (prim.indices >= 0)
        {
            if (!ReadIndices(model, prim.indices, order, err))
            {
                Warn("model " + WideToUtf8(out.name) + ": " + err);
                return;
            }
            // This check covers every later lookup by vertex index, in the positions and also in
            // the coordinates, colours and morph offsets, which are used only when their count
            // equals this one.
            for (std::uint32_t i : order)
                if (i >= count)
                {
                    Warn("model " + WideToUtf8(out.name) + ": an index past the vertices");
                    return;
                }
        }
        else
            for (std::uint32_t i = 0; i < count; ++i)
                order.push_back(i);

        if (prim.mode == TINYGLTF_MODE_POINTS)
        {
            // Points follow the index list, so an index given twice yields the point twice.
            for (std::uint32_t i : order)
            {
                Vec3f v{p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
                out.points.push_back(v);
                out.box.Extend(v);
            }
            return;
        }
        std::vector<std::uint32_t> corners;
        if (!TriangleCorners(prim.mode, order, corners))
        {
            Warn("model " + WideToUtf8(out.name) + ": a line primitive skipped");
            return;
        }

        std::vector<float> uv, colour;
        auto t = prim.attributes.find("TEXCOORD_0");
        // One pair per vertex is required, because the pairs are looked up with the position's
        // index.
        if (t != prim.attributes.end() &&
            (!ReadGltfAccessor(model, t->second, 2, uv, err) || uv.size() / 2 != count))
        {
            Warn("model " + WideToUtf8(out.name) + ": TEXCOORD_0 unusable (" + err + ")");
            uv.clear();
        }
        int colourComponents = 0;
        auto c = prim.attributes.find("COLOR_0");
        if (c != prim.attributes.end())
        {
            // COLOR_0 may have three or four components, so its type is looked at before reading.
            // The max keeps a negative index from wrapping to a huge unsigned one; the reader
            // below gets the original index and reports it.
            int type = model.accessors.size() > static_cast<std::size_t>(std::max(c->second, 0))
                           ? model.accessors[static_cast<std::size_t>(std::max(c->second, 0))].type
                           : 0;
            colourComponents = type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
            if (!ReadGltfAccessor(model, c->second, colourComponents, colour, err) ||
                colour.size() / static_cast<std::size_t>(colourComponents) != count)
            {
                Warn("model " + WideToUtf8(out.name) + ": COLOR_0 unusable (" + err + ")");
                colour.clear();
            }
        }

        SModelPart part;
        ReadMaterial(prim.material, part);
        part.vertices.reserve(corners.size());
        // Indexed vertices are written out once per corner: a quad with 4 vertices and 6 indices
        // becomes 6 vertices. The same positions go to the model's pick triangles and extend its
        // box.
        for (std::uint32_t i : corners)
        {
            SVertex v{};
            v.x = p[i * 3];
            v.y = p[i * 3 + 1];
            v.z = p[i * 3 + 2];
            if (!uv.empty())
            {
                v.u = uv[i * 2];
                v.v = uv[i * 2 + 1];
            }
            // White is the neutral colour, used when the primitive has no usable COLOR_0; a
            // three-component colour gets full alpha.
            v.colour = 0xFFFFFFFFu;
            if (!colour.empty())
            {
                const float* k = &colour[i * static_cast<std::size_t>(colourComponents)];
                v.colour = PackColour(k[0], k[1], k[2], colourComponents == 4 ? k[3] : 1.0f);
            }
            part.vertices.push_back(v);
            Vec3f q{v.x, v.y, v.z};
            out.triangles.push_back(q);
            out.box.Extend(q);
        }
        // Too few indices for a triangle leave nothing to draw, so no empty part is added.
        if (part.vertices.empty())
            return;
        // Morph targets: POSITION offsets per vertex, laid out as the vertices are. A target without
        // usable offsets keeps its place (weights are by index) and moves nothing.
        for (std::size_t k = 0; k < prim.targets.size(); ++k)
        {
            // Offsets are expanded through the same corner list as the vertices. For corners 0 1 2
            // 0 2 3, entry 3 takes the offset of source vertex 0 and entry 5 that of vertex 3.
            std::vector<Vec3f> offsets(part.vertices.size(), Vec3f{0.0f, 0.0f, 0.0f});
            auto tp = prim.targets[k].find("POSITION");
            std::vector<float> d;
            if (tp != prim.targets[k].end() && ReadGltfAccessor(model, tp->second, 3, d, err) &&
                d.size() / 3 == count)
                for (std::size_t c = 0; c < corners.size(); ++c)
                    offsets[c] = {d[corners[c] * 3], d[corners[c] * 3 + 1], d[corners[c] * 3 + 2]};
            else
                Warn("model " + WideToUtf8(out.name) + ": morph target " + std::to_string(k) +
                     " has no usable POSITION offsets");
            part.morphTargets.push_back(std::move(offsets));
        }
        out.parts.push_back(std::move(part));
    }
};

// JSON nesting the container's own structures never come near; deeper nesting (in "extras", say) would
// overflow the stack of the recursive JSON parser, so such a file is refused before it is parsed.
constexpr int kMaxJsonDepth = 128;

// The deepest nesting of arrays and objects in JSON text, counted until it passes limit; strings
// (escapes included) are skipped.
int JsonDepth(const char* text, std::size_t size, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    // Stops as soon as the limit is passed, so the answer is exact up to limit and otherwise limit
    // + 1.
    for (std::size_t i = 0; i < size && deepest <= limit; ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Skips the escaped character too, so an escaped quote does not end the string and
            // expose brackets inside it to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

// The JSON of a container: the whole text, or the first chunk of a .glb (its header's length trusted
// only as far as the bytes go).
std::string_view JsonPart(const std::vector<std::uint8_t>& bytes, bool binary)
{
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (!binary)
        return {text, bytes.size()};
    // A .glb starts with a 12-byte header and the first chunk's 8-byte length and type, so its
    // JSON begins at byte 20. A shorter file gives an empty text, and the loader then judges the
    // file.
    if (bytes.size() < 20)
        return {};
    const std::uint32_t length = std::uint32_t(bytes[12]) | std::uint32_t(bytes[13]) << 8 |
                                 std::uint32_t(bytes[14]) << 16 | std::uint32_t(bytes[15]) << 24;
    // The stored length is capped at what follows: in a 60-byte file a length of 1000 yields 40
    // bytes.
    return {text + 20, std::min<std::size_t>(length, bytes.size() - 20)};
}

// Gives the container's folder, against which tinygltf resolves relative buffer names:
// "units\tank.qelm" gives "units". A bare file name gives an empty folder.
std::string BaseDir(const std::wstring& file)
{
    std::string s = WideToUtf8(file);
    std::replace(s.begin(), s.end(), '\\', '/');
    std::size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}
} // namespace

// Parses the bytes into a tinygltf model without interpreting it. Warnings are handed on only
// after success; a failure is described in error alone.
bool LoadGltfDocument(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName,
                      tinygltf::Model& model, std::string& error, std::vector<std::string>* warnings)
{
    tinygltf::TinyGLTF loader;
    // Both hooks must be set before loading, because GltfConfig.h compiles out tinygltf's own file
    // access and image decoding.
    loader.SetFsCallbacks({&FsFileExists, &FsExpand, &FsRead, &FsWrite, nullptr});
    loader.SetImageLoader(&IgnoreEmbeddedImage, nullptr);
    std::string err, warn;
    bool ok = false;
    // The four-byte signature decides between binary and text, not the file's extension.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    const std::string_view json = JsonPart(bytes, binary);
    if (JsonDepth(json.data(), json.size(), kMaxJsonDepth) > kMaxJsonDepth)
    {
        error = "its JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    if (binary)
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                         static_cast<unsigned>(bytes.size()), BaseDir(fileName));
    else
        ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<unsigned>(bytes.size()), BaseDir(fileName));
    if (!ok)
    {
        error = err.empty() ? "not a glTF 2.0 file" : err;
        // The library ends its messages with line breaks, which are trimmed so the text fits into
        // a one-line log entry.
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        return false;
    }
    if (warnings && !warn.empty())
        warnings->push_back(warn);
    return true;
}

// Appends each primitive of the mesh to out, one after another, without clearing what it holds. An
// index out of range adds nothing.
void ReadGltfMesh(const tinygltf::Model& model, int mesh, SModelData& out, std::vector<std::string>* warnings)
{
    if (mesh < 0 || mesh >= static_cast<int>(model.meshes.size()))
        return;
    SReader reader{model, warnings};
    for (const auto& prim : model.meshes[static_cast<std::size_t>(mesh)].primitives)
        reader.ReadPrimitive(prim, out);
}

// Builds the file's models and nodes in document order. The output is cleared only once the
// document has loaded, so a failed load leaves it untouched.
bool ParseModelFile(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName, SModelFile& out,
                    std::string& error, std::vector<std::string>* warnings)
{
    tinygltf::Model model;
    if (!LoadGltfDocument(bytes, fileName, model, error, warnings))
        return false;

    out.file = fileName;
    out.models.clear();
    out.nodes.clear();

    // Global transforms: each node under its parent, guarding against cycles in broken files.
    std::size_t n = model.nodes.size();
    std::vector<int> parent(n, -1);
    // glTF lists children, but the walk below goes upwards, so the links are inverted. If two
    // nodes claim one child, the first keeps it; child indices out of range are skipped.
    for (std::size_t i = 0; i < n; ++i)
        for (int child : model.nodes[i].children)
            if (child >= 0 && static_cast<std::size_t>(child) < n &&
                parent[static_cast<std::size_t>(child)] < 0)
                parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
    std::vector<Mat4f> global(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        Mat4f m = NodeMatrix(model.nodes[i]);
        std::size_t guard = 0;
        // Each ancestor is multiplied on the right, so a point goes through the node's own
        // transform first and the root's last. The guard ends the walk after n steps, which no
        // proper tree needs to exceed.
        for (int p = parent[i]; p >= 0 && guard < n; p = parent[static_cast<std::size_t>(p)], ++guard)
            m = m * NodeMatrix(model.nodes[static_cast<std::size_t>(p)]);
        global[i] = m;
    }

    for (std::size_t i = 0; i < n; ++i)
    {
        const tinygltf::Node& node = model.nodes[i];
        // Nothing can look up an unnamed node, so it is left out, but its transform has already
        // gone into those of its children.
        if (node.name.empty())
            continue;
        std::wstring name = Utf8ToWide(node.name);
        out.nodes.push_back({name, global[i]});
        if (node.mesh < 0 || node.mesh >= static_cast<int>(model.meshes.size()))
            continue;
        SModelData data;
        data.name = name;
        data.transform = global[i];
        // The geometry stays in model space and the transform is kept beside it, not applied. Two
        // nodes sharing a mesh therefore each get their own copy of it.
        ReadGltfMesh(model, node.mesh, data, warnings);
        // The model is kept even when none of its primitives could be used, so a lookup by name
        // finds it empty rather than absent.
        out.models.push_back(std::move(data));
    }
    return true;
}
} // namespace qelcore
