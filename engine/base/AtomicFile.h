#pragma once
// Files the game writes for the player are replaced atomically: a temporary file in the same folder,
// flushed and synced, then renamed over the old one. A crash leaves the old file or the new one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qelcore::platform
{
// path is a real UTF-8 path. False (and the old file untouched) on any failure. The new file keeps the
// permission bits of the file it replaces.
bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
// Reads a whole real file; empty optional when it cannot be opened or read. Anything but a regular
// file (a FIFO, a device) is taken as absent, with a warning, and never blocks.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

// True for a name WriteFileAtomic gives its temporary files.
bool IsAtomicTemporaryName(std::string_view fileName);
// Removes the temporary files an interrupted WriteFileAtomic left in folder and below it (each removal
// logged); answers how many. Only for a folder no other process writes to (the single-instance lock is
// held) and before this process writes to it.
int RemoveStaleAtomicTemporaries(const std::string& folder);

// Test hook: when set, WriteFileAtomic stops after the temporary file is complete and before the
// rename, as a crash at that moment would, and answers false.
void SetAtomicWriteCrashBeforeRename(bool on);
} // namespace qelcore::platform
