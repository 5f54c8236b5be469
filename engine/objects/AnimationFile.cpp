/*
 * Turns a glTF document into animation models: each named node with a mesh in its subtree becomes
 * one model with its nodes, meshes, rest box and clips. ReadAnimationFile loads the document,
 * fills the parent table that Global climbs, then has ReadModel walk each such subtree. A named
 * node below another yields a model of its own and is also part of the outer one. Unusable
 * channels are skipped with a warning, while a document that does not load fails the whole call.
 */
#include "engine/objects/AnimationFile.h"

#include "engine/base/TextCodec.h"
#include "engine/render/GltfConfig.h"
#include "engine/render/ModelFile.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace qelgame
{
namespace
{
using Mat4f = qelmath::Mat4<float>;

// A part that is absent or has the wrong number of values keeps the default of SNodePose. Morph
// weights are not set here; ReadModel adds them from RestWeights.
SNodePose RestPose(const tinygltf::Node& node)
{
    SNodePose p;
    if (node.translation.size() == 3)
        p.t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.rotation.size() == 4)
        p.r = {float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]),
               float(node.rotation[3])};
    if (node.scale.size() == 3)
        p.s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    return p;
}

Mat4f NodeMatrix(const tinygltf::Node& node)
{
    // A full matrix takes precedence over translation, rotation and scale.
    if (node.matrix.size() != 16)
        return PoseMatrix(RestPose(node));
    // glTF's column-vector matrix, column by column, is our row-vector matrix row by row.
    Mat4f m;
    // Values 12 to 14, glTF's translation, land in m[3][0] to m[3][2], where Mat4 keeps it.
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
}

// Refers to the loaded document without owning it, so the model must outlive the reader. The
// warnings list may be null.
struct SFileReader
{
    const tinygltf::Model& model;
    std::vector<std::string>* warnings;
    // Parent by glTF node index, -1 for none. ReadAnimationFile must fill it before ReadModel is
    // called.
    std::vector<int> parent;

    void Warn(const std::string& w)
    {
        if (warnings)
            warnings->push_back(w);
    }

    // Node indices come from the file, so they are tested here before they index model.nodes.
    bool Valid(int node) const { return node >= 0 && static_cast<std::size_t>(node) < model.nodes.size(); }

    struct SVisit
    {
        int node;
        int parent; // the node it was reached from; -1 for the root
    };

    // The subtree below root in depth-first order, each node once (broken files may share or loop).
    std::vector<SVisit> Subtree(int root) const
    {
        std::vector<SVisit> order;
        std::vector<bool> seen(model.nodes.size(), false);
        // An explicit stack, so a deep hierarchy does not use up the call stack.
        std::vector<SVisit> stack{{root, -1}};
        while (!stack.empty())
        {
            SVisit v = stack.back();
            stack.pop_back();
            // Tested when popped, not when pushed: a node shared by two parents can be on the
            // stack twice, and the first visit sets its parent.
            if (!Valid(v.node) || seen[static_cast<std::size_t>(v.node)])
                continue;
            seen[static_cast<std::size_t>(v.node)] = true;
            order.push_back(v);
            const auto& children = model.nodes[static_cast<std::size_t>(v.node)].children;
            // Pushed in reverse so that the first child is popped first: children 4 and 7 give 4,
            // what lies below 4, then 7. A parent comes before its descendants, which ReadModel
            // relies on.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, v.node});
        }
        return order;
    }

    // The most morph targets a primitive of the node's mesh has.
    int MorphTargets(int node) const
    {
        // Valid must come first, because HasMesh indexes the node without a check.
        if (!Valid(node) || !HasMesh(node))
            return 0;
        std::size_t n = 0;
        for (const auto& prim :
             model.meshes[static_cast<std::size_t>(model.nodes[static_cast<std::size_t>(node)].mesh)]
                 .primitives)
            n = std::max(n, prim.targets.size());
        return static_cast<int>(n);
    }

    // The node's own weights, else its mesh's, padded with 0 to its morph targets.
    std::vector<float> RestWeights(int node) const
    {
        const std::size_t n = static_cast<std::size_t>(MorphTargets(node));
        std::vector<float> w(n, 0.0f);
        if (n == 0)
            return w;
        // A count above 0 means MorphTargets found a valid node and mesh, so both can be indexed
        // here.
        const tinygltf::Node& gn = model.nodes[static_cast<std::size_t>(node)];
        const std::vector<double>& given =
            !gn.weights.empty() ? gn.weights : model.meshes[static_cast<std::size_t>(gn.mesh)].weights;
        // Surplus weights are ignored: three targets with weights (0.3, 0.5) give (0.3, 0.5, 0).
        for (std::size_t i = 0; i < n && i < given.size(); ++i)
            w[i] = static_cast<float>(given[i]);
        return w;
    }

    bool HasMesh(int node) const
    {
        int mesh = model.nodes[static_cast<std::size_t>(node)].mesh;
        return mesh >= 0 && static_cast<std::size_t>(mesh) < model.meshes.size();
    }

    // Multiplies the node's matrix by each ancestor's in turn, nearest first, as row vectors
    // require.
    Mat4f Global(int node) const
    {
        Mat4f m = NodeMatrix(model.nodes[static_cast<std::size_t>(node)]);
        // Parents can form a loop in a broken file; the climb ends after as many steps as there
        // are nodes.
        std::size_t guard = 0;
        for (int p = parent[static_cast<std::size_t>(node)]; p >= 0 && guard < model.nodes.size();
             p = parent[static_cast<std::size_t>(p)], ++guard)
            m = m * NodeMatrix(model.nodes[static_cast<std::size_t>(p)]);
        return m;
    }

    // Here node is the position in the model being built, while ch.target_node is the glTF index
    // used for look-ups and warnings. On false the track may be partly filled and the caller drops
    // it.
    bool ReadTrack(const tinygltf::Animation& anim, const tinygltf::AnimationChannel& ch, int node,
                   SAnimTrack& track)
    {
        const std::string where = "animation \"" + anim.name + "\", node " + std::to_string(ch.target_node);
        if (ch.target_path == "weights")
        {
            track.path = EAnimPath::Weights;
            track.weightCount = MorphTargets(ch.target_node);
            if (track.weightCount == 0)
            {
                Warn(where + ": a weights channel on a node without morph targets skipped");
                return false;
            }
        }
        else if (ch.target_path == "translation")
            track.path = EAnimPath::Translation;
        else if (ch.target_path == "rotation")
            track.path = EAnimPath::Rotation;
        else if (ch.target_path == "scale")
            track.path = EAnimPath::Scale;
        else
        {
            Warn(where + ": unknown channel path \"" + ch.target_path + "\" skipped");
            return false;
        }
        if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= anim.samplers.size())
        {
            Warn(where + ": a channel without sampler skipped");
            return false;
        }
        const tinygltf::AnimationSampler& s = anim.samplers[static_cast<std::size_t>(ch.sampler)];
        // Other text, an empty string included, is read as linear, glTF's default.
        if (s.interpolation == "STEP")
            track.interpolation = EAnimInterpolation::Step;
        else if (s.interpolation == "CUBICSPLINE")
            track.interpolation = EAnimInterpolation::Cubic;
        else
            track.interpolation = EAnimInterpolation::Linear;
        std::string err;
        // The path must be known by now, as it decides the width of the output. glTF stores
        // weights as single numbers, one per target and key: 3 linear keys on 2 targets are 6
        // values.
        if (!qelcore::ReadGltfAccessor(model, s.input, 1, track.times, err) ||
            !qelcore::ReadGltfAccessor(model, s.output,
                                       track.path == EAnimPath::Weights ? 1 : track.Components(),
                                       track.values, err))
        {
            Warn(where + ": " + err);
            return false;
        }
        if (!track.IsConsistent())
        {
            Warn(where + ": key times and values do not fit; channel skipped");
            return false;
        }
        track.node = node;
        return true;
    }

    SAnimModel ReadModel(int root, const std::wstring& file)
    {
        SAnimModel m;
        m.name = qelcore::Utf8ToWide(model.nodes[static_cast<std::size_t>(root)].name);
        m.file = file;
        // Includes the ancestors above root, which are not among the model's own nodes.
        m.transform = Global(root);
        std::map<int, int> index; // glTF node -> position in m.nodes
        for (const SVisit& v : Subtree(root))
        {
            const int n = v.node;
            index[n] = static_cast<int>(m.nodes.size());
            const tinygltf::Node& gn = model.nodes[static_cast<std::size_t>(n)];
            SAnimNode node;
            node.name = qelcore::Utf8ToWide(gn.name);
            // The parent was visited earlier, so at() finds it. The root keeps the default parent.
            if (v.parent >= 0)
                node.parent = index.at(v.parent);
            node.rest = RestPose(gn);
            node.rest.weights = RestWeights(n);
            // The clip loop below refuses channels on such nodes, since they have no separate
            // parts to animate.
            node.fixed = gn.matrix.size() == 16;
            node.matrix = NodeMatrix(gn);
            node.mesh.name = node.name.empty() ? m.name : node.name;
            if (HasMesh(n))
                qelcore::ReadGltfMesh(model, gn.mesh, node.mesh, warnings);
            m.nodes.push_back(std::move(node));
        }

        // The rest box relative to the root: the root's own transform is what placement gives.
        std::vector<Mat4f> rel(m.nodes.size(), Mat4f::Identity());
        // Starts at 1 because node 0 is the root and keeps the identity. Parents have smaller
        // positions, so the parent's entry is ready when it is used.
        for (std::size_t i = 1; i < m.nodes.size(); ++i)
            rel[i] =
                m.nodes[i].LocalMatrix(m.nodes[i].rest) * rel[static_cast<std::size_t>(m.nodes[i].parent)];
        for (std::size_t i = 0; i < m.nodes.size(); ++i)
        {
            for (const auto& v : m.nodes[i].mesh.triangles)
                m.box.Extend(rel[i].TransformPoint(v));
            for (const auto& v : m.nodes[i].mesh.points)
                m.box.Extend(rel[i].TransformPoint(v));
        }

        for (const tinygltf::Animation& anim : model.animations)
        {
            SAnimClip clip;
            clip.name = qelcore::Utf8ToWide(anim.name);
            bool touches = false;
            for (const auto& ch : anim.channels)
            {
                auto it = index.find(ch.target_node);
                // The channel moves a node outside this subtree and does not concern this model.
                if (it == index.end())
                    continue;
                // Set before the channel is checked, so a clip aimed at this model is kept even if
                // all its channels are skipped. Its name and length remain available.
                touches = true;
                if (m.nodes[static_cast<std::size_t>(it->second)].fixed)
                {
                    Warn("animation \"" + anim.name + "\": node " + std::to_string(ch.target_node) +
                         " is given by a matrix and cannot be animated");
                    continue;
                }
                SAnimTrack track;
                if (ReadTrack(anim, ch, it->second, track))
                    clip.tracks.push_back(std::move(track));
            }
            if (!touches)
                continue;
            // Goes over all samplers, not just those of this model's tracks, so models split from
            // one file agree on the clip's length: samplers ending at 1.0 and 2.5 give 2.5 in
            // each.
            for (const auto& s : anim.samplers)
            {
                std::vector<float> times;
                std::string err;
                if (qelcore::ReadGltfAccessor(model, s.input, 1, times, err))
                    for (float t : times)
                        if (std::isfinite(t))
                            clip.duration = std::max(clip.duration, t);
            }
            m.clips.push_back(std::move(clip));
        }
        return m;
    }
};
} // namespace

int SAnimModel::FindClip(const std::wstring& clip) const
{
    // The match is exact, and the first of several clips with the same name wins.
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clip)
            return static_cast<int>(i);
    // The model's own name stands for its first clip when no clip is called that.
    if (clip == name && !clips.empty())
        return 0;
    return -1;
}

bool ReadAnimationFile(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName,
                       std::vector<SAnimModel>& out, std::string& error, std::vector<std::string>* warnings)
{
    tinygltf::Model model;
    if (!qelcore::LoadGltfDocument(bytes, fileName, model, error, warnings))
        return false;
    // Cleared after the document has loaded, so a failed call leaves the caller's list as it was.
    out.clear();
    SFileReader reader{model, warnings, std::vector<int>(model.nodes.size(), -1)};
    // A node listed as a child more than once keeps the parent with the lowest index. A node
    // listing itself is ignored, as it would become its own parent.
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        for (int child : model.nodes[i].children)
            if (reader.Valid(child) && reader.parent[static_cast<std::size_t>(child)] < 0 &&
                child != static_cast<int>(i))
                reader.parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
    {
        // Unnamed nodes start no model but still appear inside those of their named ancestors.
        if (model.nodes[i].name.empty())
            continue;
        const auto subtree = reader.Subtree(static_cast<int>(i));
        // Subtree returns valid nodes only, so HasMesh can be called directly. Branches without
        // geometry, such as bare cameras or lights, give no model.
        if (std::none_of(subtree.begin(), subtree.end(),
                         [&](const auto& v) { return reader.HasMesh(v.node); }))
            continue;
        out.push_back(reader.ReadModel(static_cast<int>(i), fileName));
    }
    // Also true when no node qualified; the list is then empty.
    return true;
}
} // namespace qelgame
