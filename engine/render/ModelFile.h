#pragma once
// Reading model containers: glTF 2.0 as .gltf text or .glb binary (told apart by content, whatever
// the file is called). Each named node with a mesh is one model, with its global node transform;
// triangle primitives (lists, strips and fans, indexed or not) with POSITION, TEXCOORD_0 and
// optional COLOR_0 become sub-meshes; POINTS primitives become the model's points. Axes are taken
// as they are. External buffers are read beside the file through the Models category.

#include "engine/render/ModelData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qelcore
{
// False with a reason when the data is not a usable container; warnings (optional) collects what
// was skipped in a container that otherwise loads.
bool ParseModelFile(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName, SModelFile& out,
                    std::string& error, std::vector<std::string>* warnings = nullptr);
} // namespace qelcore
