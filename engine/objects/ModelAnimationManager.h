#pragma once
// CModelAnimationManager keeps the animation models of the animation description files the game
// loads, by model name (the node name in its file, exact). The core owns one
// (CGameCore::GetAnimModelManager); CModelAnimation3D binds to its models by name.

#include "engine/objects/AnimationFile.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace qelgame
{
class CModelAnimationManager
{
public:
    // Reads an animation description file (a logical path such as "Data\Animation\x.gltf", found
    // in the Animations, then the Models category) and registers every animation model in it. A
    // file already loaded answers success without work; a model name that an earlier file gave is
    // taken over by the later file (objects bound before keep the model they have). Negative
    // (logged) when the file is missing, not glTF, or holds no animation model; nothing changes then.
    int Load(const wchar_t* file);
    // The registered model of that name; null when unknown.
    std::shared_ptr<const SAnimModel> Find(const wchar_t* name) const;
    // Forgets every file and model.
    void Release();

private:
    std::set<std::wstring> mFiles; // as resolved, so every spelling of a file is one entry
    std::map<std::wstring, std::shared_ptr<const SAnimModel>> mModels;
};
} // namespace qelgame
