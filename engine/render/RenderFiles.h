#pragma once
// How the render system reaches its data files: by logical name through the engine file system,
// in the categories of the loader (textures, models, XML).

#include <cstdint>
#include <string>
#include <vector>

namespace qelcore
{
inline constexpr std::uint32_t kCategoryTextures = 2;
inline constexpr std::uint32_t kCategoryModels = 4;
inline constexpr std::uint32_t kCategoryXml = 32;

// Reads the whole file. resolved (optional) receives a key that names the file found, equal for
// every spelling of the same file (for caches). False, without logging, when it is not found.
bool ReadDataFile(const std::wstring& name, std::uint32_t categories, std::vector<std::uint8_t>& out,
                  std::wstring* resolved = nullptr);
// The same without reading.
bool FindDataFile(const std::wstring& name, std::uint32_t categories, std::wstring* resolved = nullptr);
} // namespace qelcore
