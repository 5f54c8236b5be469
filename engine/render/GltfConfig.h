#pragma once
// tinygltf as the engine uses it: no image decoding or file access of its own (images are named
// by file and loaded as textures; external buffers are read through the engine file system).
// Include this instead of tiny_gltf.h; GltfImpl.cpp holds the one implementation.

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_INCLUDE_JSON
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>
