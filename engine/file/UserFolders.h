#pragma once
// The player's folders and plain file operations on real paths. Every path here is a real UTF-8 path
// in which '\' separates like '/', so paths the game builds with backslashes work unchanged. Folders
// are answered without a trailing separator.

#include <string>
#include <string_view>
#include <vector>

namespace qelcore::platform
{
// A wide path as a real UTF-8 path, every '\' turned into '/'.
std::string ToRealPath(std::wstring_view path);
std::string ToRealPath(std::string_view path);

// $XDG_DATA_HOME when set and absolute, else ~/.local/share; created when missing.
std::string GetAppDataFolder();
// XDG_DOCUMENTS_DIR of the user-dirs.dirs file ($XDG_CONFIG_HOME, else ~/.config), else ~/Documents;
// created when missing.
std::string GetDocumentsFolder();
// Creates the folder and its parents. True when it exists afterwards; a failure is logged.
bool MakeDirectories(const std::string& path);

// Names (not paths) of the regular files of a folder whose name ends with suffix, compared without
// regard to ASCII case, sorted by case-folded name (ties by the exact name). Empty when the folder
// cannot be read.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view suffix);
// True when the file was removed.
bool RemoveFile(const std::string& path);
// 1 copied, 0 the destination already exists (left as is), -1 failure (logged; no partial copy left).
int CopyFileNoOverwrite(const std::string& src, const std::string& dst);
// True when something exists at the path.
bool FileAccessible(const std::string& path);

// The folder of the running executable (/proc/self/exe); empty when unknown.
std::string GetExecutableFolder();
std::string GetCurrentFolder();
bool SetCurrentFolder(const std::string& path);
// Counts the successful SetCurrentFolder calls, so that what was cached of the current folder knows
// when it moved.
unsigned CurrentFolderChanges();
} // namespace qelcore::platform
