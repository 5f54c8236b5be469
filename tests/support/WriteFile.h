#pragma once
// Writes a file mid-test and makes the current file system see it: folders are listed once, so a
// file written after the first look-up stays unseen until the cached listings are dropped.

#include "engine/file/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace merrow::test
{
inline void WriteDataFile(const std::filesystem::path& p, std::string_view bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    qelfile::CFileSystem::GetCurrent().InvalidateCache();
}

inline void WriteDataFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes)
{
    WriteDataFile(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
} // namespace merrow::test
