#pragma once
// Animation description files as read: glTF 2.0 (.gltf text or .glb binary, told apart by content).
// Every named node whose subtree holds a mesh is one animation model: that node (the model's root)
// and all nodes below it, each with its rest pose and its mesh. Every glTF animation with a channel
// on one of those nodes is a clip of the model, named as the animation (translation, rotation and
// scale channels; LINEAR, STEP and CUBICSPLINE samplers). Axes are the game's, as in the model
// containers.

#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"
#include "engine/objects/AnimationPose.h"
#include "engine/render/ModelData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qelgame
{
struct SAnimClip
{
    std::wstring name;
    float duration = 0.0f; // the last key time of the whole glTF animation, seconds
    std::vector<SAnimTrack> tracks;
};

struct SAnimNode
{
    std::wstring name;
    int parent = -1; // index in the model's node list; -1 for the root
    SNodePose rest;
    // A node given by a matrix (not by translation, rotation and scale) cannot be animated: it keeps
    // this matrix.
    bool fixed = false;
    qelmath::Mat4<float> matrix = qelmath::Mat4<float>::Identity();
    qelcore::SModelData mesh; // no parts for a node without a mesh

    qelmath::Mat4<float> LocalMatrix(const SNodePose& pose) const
    {
        return fixed ? matrix : PoseMatrix(pose);
    }
};

struct SAnimModel
{
    std::wstring name;
    std::wstring file;
    std::vector<SAnimNode> nodes; // the root first; every parent before its children
    // The root's global rest transform: where the file puts the model.
    qelmath::Mat4<float> transform = qelmath::Mat4<float>::Identity();
    // The rest pose's box relative to the root (the root's own transform left out).
    qelmath::AABBox3<float> box;
    std::vector<SAnimClip> clips;

    // The clip of that exact name; when none has it, the model's own name gives its first clip
    // (callers usually name a model and its one animation alike). -1 when unknown.
    int FindClip(const std::wstring& clip) const;
};

// Reads every animation model of a file. False with a reason when the data is not glTF; warnings
// (optional) collects what was skipped (unusable tracks, weights without morph targets, broken meshes).
bool ReadAnimationFile(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName,
                       std::vector<SAnimModel>& out, std::string& error,
                       std::vector<std::string>* warnings = nullptr);
} // namespace qelgame
