// The single translation unit that compiles tinygltf.
#include <fstream> // tinygltf writes files with it but does not include it under TINYGLTF_NO_FS

#define TINYGLTF_IMPLEMENTATION
#include "engine/render/GltfConfig.h"
