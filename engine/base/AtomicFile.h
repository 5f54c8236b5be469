#pragma once
// Files the game writes for the player are replaced atomically: a temporary file in the same folder,
// flushed and synced, then renamed over the old one. A crash leaves the old file or the new one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qelcore::platform
{
// path is a real UTF-8 path. False (and the old file untouched) on any failure.
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
// Reads a whole real file; empty optional when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

// Test hook: when set, WriteFileAtomic stops after the temporary file is complete and before the
// rename, as a crash at that moment would, and answers false.
void SetAtomicWriteCrashBeforeRename(bool on);
} // namespace qelcore::platform
