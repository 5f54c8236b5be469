#pragma once
// The layered file system every data file is found through. Names in the data are logical paths:
// either slash, any letter case. A name is looked for, first hit winning:
//   1. relative to the game root;
//   2. in each category folder of the asked categories, language folders (language 1) before the
//      others, each group in insertion order: folder\name, then folder\(file name of name);
//   3. in each mounted zip pack (language packs first, then insertion order): name, then folder\name
//      for the same folders.
// Each component matches without regard to ASCII case, through a listing of each folder read once;
// what a name resolved to is remembered, so asking again costs one hash look-up and no system call.
// Files added or removed later are not seen until InvalidateCache (data folders do not change while
// the game runs; player files are real paths). An empty root is the current folder, asked once and
// again after SetCurrentFolder. A name that would leave its search root ("..", a leading slash, a
// drive) is refused and logged. Main thread only.

#include "engine/base/NameArg.h"
#include "engine/base/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qelfile
{
// Resource categories; masks may be OR-ed.
inline constexpr std::uint32_t CATEGORY_TEXTURES = 2;
inline constexpr std::uint32_t CATEGORY_MODELS = 4;
inline constexpr std::uint32_t CATEGORY_SOUNDS = 8;
inline constexpr std::uint32_t CATEGORY_VIDEOS = 16;
inline constexpr std::uint32_t CATEGORY_XML = 32;
inline constexpr std::uint32_t CATEGORY_ANIMATIONS = 64;
inline constexpr std::uint32_t CATEGORY_ALL = 0x0FFFFFFF;

// Where a name was found: a real file, or an entry of a mounted pack.
struct SResolvedFile
{
    std::string realPath; // UTF-8; set for a real file
    int pack = -1;        // index of the pack when the file is a pack entry
    std::uint64_t entry = 0;
    std::string entryName; // the entry's name as stored in the pack

    bool InPack() const { return pack >= 0; }
};

class CFileSystem
{
public:
    // root: the game root, a real UTF-8 path; empty means the process's current folder at each
    // look-up. The new file system becomes the current one.
    explicit CFileSystem(std::string root = {});
    ~CFileSystem();
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // The file system engine code reads through: the last one constructed or set, else a built-in
    // one rooted at the current folder with no category folders and no packs.
    static CFileSystem& GetCurrent();
    static void SetCurrent(CFileSystem* fs);

    void SetRoot(std::string root);
    const std::string& GetRoot() const { return mRoot; }

    // Mounts a zip pack; path is a logical path relative to the game root. Packs of language 1 are
    // searched before the others. Negative (E_FAIL) when the pack cannot be found or opened.
    int InsertPack(qelcore::NameArg path, int language = 0);
    // Adds a folder (logical, relative to the game root) for the categories of the mask. Negative when
    // the folder name is refused. The folder need not exist yet.
    int InsertPath(qelcore::NameArg folder, int language, std::uint32_t category);
    // Unmounts every pack and forgets every category folder; the root stays.
    void Release();

    // Resolves without opening. outPath, when given, receives (cut to 260 units) the real path of a
    // real file or the entry name of a pack entry. flags is accepted and ignored.
    bool FileExist(qelcore::NameArg name, wchar_t* outPath = nullptr, int usePacks = 1,
                   std::uint32_t categoryMask = CATEGORY_ALL, int flags = 0);
    std::optional<SResolvedFile> Resolve(qelcore::NameArg name, std::uint32_t categoryMask = CATEGORY_ALL,
                                         bool usePacks = true);

    // Whole file contents; empty optional when the name is not found or cannot be read (a read
    // failure is logged, a missing name is not).
    std::optional<std::vector<std::uint8_t>>
    ReadFile(qelcore::NameArg name, std::uint32_t categoryMask = CATEGORY_ALL, bool usePacks = true);
    std::optional<std::vector<std::uint8_t>> ReadResolved(const SResolvedFile& file);

    // Forgets every folder listing, every resolved name and the current folder of an empty root.
    void InvalidateCache();

private:
    struct SFolder
    {
        std::vector<std::string> parts;
        int language = 0;
        std::uint32_t category = 0;
    };
    struct SPack;
    struct SDirEntry
    {
        std::string name;
        bool isDir = false;
        bool isFile = false;
    };
    struct SDirListing
    {
        bool exists = false;
        // ASCII-lower-cased name -> entries of that name, in byte order of their names.
        std::unordered_map<std::string, std::vector<SDirEntry>> entries;
    };

    explicit CFileSystem(std::string root, bool makeCurrent);
    const std::string& RootDir();
    const SDirListing* Listing(const std::string& dir);
    std::optional<std::string> FindReal(const std::vector<std::string>& parts);
    std::optional<SResolvedFile> ResolveUncached(const std::vector<std::string>& parts,
                                                 std::uint32_t categoryMask, bool usePacks);
    std::vector<const SFolder*> FoldersFor(std::uint32_t categoryMask) const;

    std::string mRoot;
    std::vector<SFolder> mFolders;
    std::vector<std::unique_ptr<SPack>> mPacks;
    std::unordered_map<std::string, SDirListing> mDirCache;
    // Logical name (parts joined by '/', spelling kept), mask and pack flag -> what it resolved to.
    std::unordered_map<std::string, std::optional<SResolvedFile>> mResolved;
    std::string mRootDir;
    bool mRootKnown = false;
    unsigned mRootFolderChanges = 0;

    static CFileSystem* sCurrent;
};
} // namespace qelfile
