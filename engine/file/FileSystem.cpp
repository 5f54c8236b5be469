/*
 * Maps logical names to real files or pack entries and reads their bytes. InsertPath and
 * InsertPack build the search order; Resolve splits a name, looks in mResolved and passes a miss
 * to ResolveUncached, which tries real folders through FindReal and then the packs. FindReal works
 * on the listings cached in mDirCache. Whatever changes the root, the folders or the packs must
 * clear mResolved, since its answers depend on all three. A pack result holds an index into
 * mPacks, so it has meaning only while those packs stay mounted.
 */
#include "engine/file/FileSystem.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/file/LogicalPath.h"
#include "engine/file/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <zip.h>

namespace qelfile
{
namespace
{
constexpr std::size_t kOutPathCap = 260;
constexpr std::size_t kReadChunk = 64 * 1024;

std::string JoinReal(const std::string& dir, const std::string& name)
{
    // An empty dir leaves the name relative, and the root folder "/" gives "/name" instead of
    // "//name".
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

std::vector<std::string> Concat(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::vector<std::string> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

void LogRefused(std::wstring_view name)
{
    QEL_LOG_ERROR(L"File name refused, it leaves its search root: %s", std::wstring(name).c_str());
}
} // namespace

// Owns the open archive: zip_discard closes it, and the stream beneath it, without writing
// anything back. Destroying the unique_ptr in mPacks is what unmounts a pack.
struct CFileSystem::SPack
{
    std::string realPath;
    int language = 0;
    zip_t* zip = nullptr;
    // Lower-cased, '/'-separated entry name -> entry index; the first of equal names wins.
    std::unordered_map<std::string, std::uint64_t> entries;

    ~SPack()
    {
        if (zip)
            zip_discard(zip);
    }
};

CFileSystem* CFileSystem::sCurrent = nullptr;

CFileSystem::CFileSystem(std::string root) : CFileSystem(std::move(root), true) {}

CFileSystem::CFileSystem(std::string root, bool makeCurrent) : mRoot(std::move(root))
{
    if (makeCurrent)
        sCurrent = this;
}

CFileSystem::~CFileSystem()
{
    // A newer file system may have become current in the meantime, so only the object's own
    // registration is withdrawn. The one that was current before it is not restored.
    if (sCurrent == this)
        sCurrent = nullptr;
}

CFileSystem& CFileSystem::GetCurrent()
{
    if (sCurrent)
        return *sCurrent;
    // Built on first use with makeCurrent false, so it never registers itself in sCurrent and a
    // file system constructed later simply takes over.
    static CFileSystem fallback(std::string(), false);
    return fallback;
}

void CFileSystem::SetCurrent(CFileSystem* fs)
{
    sCurrent = fs;
}

// Category folders are stored as parts and follow the new root at the next look-up; packs already
// mounted stay as they were opened.
void CFileSystem::SetRoot(std::string root)
{
    mRoot = std::move(root);
    InvalidateCache();
}

void CFileSystem::InvalidateCache()
{
    mDirCache.clear();
    mResolved.clear();
    mRootKnown = false;
}

const std::string& CFileSystem::RootDir()
{
    if (!mRoot.empty())
        return mRoot;
    // Comparing a change counter spares the system call for the current folder on each look-up. A
    // set mRoot returns above and never depends on the counter.
    const unsigned changes = qelcore::platform::CurrentFolderChanges();
    if (mRootKnown && changes == mRootFolderChanges)
        return mRootDir;
    // The folder moved: names resolved against the old one are no longer true.
    mDirCache.clear();
    mResolved.clear();
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    mRootDir = ec ? std::string(".") : cwd.string();
    mRootKnown = true;
    mRootFolderChanges = changes;
    return mRootDir;
}

// Answers null for a folder that is absent or cannot be opened. The pointer leads into mDirCache:
// adding other folders keeps it valid, clearing the cache does not.
const CFileSystem::SDirListing* CFileSystem::Listing(const std::string& dir)
{
    auto it = mDirCache.find(dir);
    if (it != mDirCache.end())
        return it->second.exists ? &it->second : nullptr;

    // Read once, absent folders included (the language folders are asked for first and often lack a
    // name): no stat per look-up.
    SDirListing listing;
    std::error_code ec;
    std::filesystem::directory_iterator di(dir, ec);
    listing.exists = !ec;
    for (std::filesystem::directory_iterator end; !ec && di != end; di.increment(ec))
    {
        // A separate error code, so an entry whose type cannot be read, such as a dangling link,
        // does not end the walk. It gets both flags false and FindReal passes over it.
        std::error_code typeEc;
        SDirEntry e;
        e.name = di->path().filename().string();
        e.isDir = di->is_directory(typeEc);
        e.isFile = di->is_regular_file(typeEc);
        listing.entries[qelcore::ToLowerAscii(e.name)].push_back(std::move(e));
    }
    // The listing broke off midway; the entries read so far are still kept and cached.
    if (ec && listing.exists)
        QEL_LOG_WARNING(L"Cannot list folder %S: %S", dir.c_str(), ec.message().c_str());
    // Folder iteration has no defined order. Sorting makes the choice between spellings
    // repeatable: "DATA" comes before "Data" because 'A' is 65 and 'a' is 97.
    for (auto& [key, list] : listing.entries)
        std::sort(list.begin(), list.end(),
                  [](const SDirEntry& a, const SDirEntry& b) { return a.name < b.name; });
    const SDirListing& kept = mDirCache[dir] = std::move(listing);
    return kept.exists ? &kept : nullptr;
}

// Walks down one component at a time and returns the spelling found on disk. With UI/a.png under
// the root, the parts "ui" and "A.PNG" match UI in the root's listing, then a.png in the listing
// of UI. One folder is chosen at each level, and the walk does not go back to try another
// spelling.
std::optional<std::string> CFileSystem::FindReal(const std::vector<std::string>& parts)
{
    std::string dir = RootDir();
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const bool last = i + 1 == parts.size();
        const SDirListing* listing = Listing(dir);
        if (!listing)
            return std::nullopt;
        auto it = listing->entries.find(qelcore::ToLowerAscii(parts[i]));
        if (it == listing->entries.end())
            return std::nullopt;
        // The exactly spelled entry wins over other spellings; among those, the first in byte order.
        const SDirEntry* found = nullptr;
        for (const SDirEntry& e : it->second)
        {
            // The last component must be a regular file and the earlier ones folders, so a folder
            // that bears the file's name is no hit.
            if (last ? !e.isFile : !e.isDir)
                continue;
            if (e.name == parts[i])
            {
                found = &e;
                break;
            }
            if (!found)
                found = &e;
        }
        if (!found)
            return std::nullopt;
        dir = JoinReal(dir, found->name);
    }
    return dir;
}

// Two passes put language 1 first; any other value falls into the second pass. Folders inserted
// with languages 0, 1, 2 come out as 1, 0, 2. The pointers lead into mFolders and hold only until
// the next InsertPath or Release.
std::vector<const CFileSystem::SFolder*> CFileSystem::FoldersFor(std::uint32_t categoryMask) const
{
    std::vector<const SFolder*> out;
    for (int language : {1, 0})
        for (const SFolder& f : mFolders)
            if ((f.category & categoryMask) != 0 && (language == 1) == (f.language == 1))
                out.push_back(&f);
    return out;
}

int CFileSystem::InsertPack(qelcore::NameArg path, int language)
{
    std::vector<std::string> parts;
    EPathCheck check = SplitLogicalPath(path, parts);
    if (check == EPathCheck::Escapes)
    {
        LogRefused(path);
        return E_FAIL;
    }
    // The pack is looked up under the root alone; category folders and other packs are not
    // searched for it.
    std::optional<std::string> real = check == EPathCheck::Ok ? FindReal(parts) : std::nullopt;
    if (!real)
    {
        QEL_LOG_ERROR(L"Pack not found: %s", std::wstring(path).c_str());
        return E_FAIL;
    }
    // Opened here and handed to libzip as a stream (zip_fdopen would dup the descriptor and lose
    // close-on-exec), so a pack is a regular file and no started program inherits it.
    qelcore::platform::EOpenFailure why = qelcore::platform::EOpenFailure::None;
    std::FILE* file = qelcore::platform::OpenRegularStream(*real, "rb", &why);
    if (!file)
    {
        QEL_LOG_ERROR(L"Cannot open pack %S: %S", real->c_str(), qelcore::platform::OpenFailureText(why));
        return E_FAIL;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    zip_t* zip = nullptr;
    // Ownership moves step by step: once the source exists it owns the file, and once the archive
    // opens it owns the source. A failure at either step must therefore release just the outermost
    // object, or the file would be closed twice or leaked.
    if (zip_source_t* src = zip_source_filep_create(file, 0, -1, &ze))
    {
        zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
        if (!zip)
            zip_source_free(src); // closes the file
    }
    else
        std::fclose(file);
    if (!zip)
    {
        // The message text may belong to ze, so it is logged before zip_error_fini.
        QEL_LOG_ERROR(L"Cannot open pack %S: %S", real->c_str(), zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return E_FAIL;
    }
    zip_error_fini(&ze);
    auto pack = std::make_unique<SPack>();
    pack->realPath = *real;
    pack->language = language;
    pack->zip = zip;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        const char* name = zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        std::vector<std::string> entryParts;
        // Folder entries and names that do not split into a valid logical path are left out of the
        // index, so no look-up can reach them.
        if (!name || std::string_view(name).ends_with('/') ||
            SplitLogicalPath(std::string_view(name), entryParts) != EPathCheck::Ok)
            continue;
        // ResolveUncached builds its keys with the same PackKey, which is what makes the two sides
        // comparable.
        pack->entries.emplace(PackKey(entryParts), zip_uint64_t(i));
    }
    mPacks.push_back(std::move(pack));
    // A name remembered as missing may be in the new pack. The folder listings stay, since nothing
    // on disk has changed.
    mResolved.clear();
    return S_OK;
}

int CFileSystem::InsertPath(qelcore::NameArg folder, int language, std::uint32_t category)
{
    SFolder f;
    // Only an escaping name is refused; the folder is not looked up here, so one that does not
    // exist is accepted silently.
    if (SplitLogicalPath(folder, f.parts) == EPathCheck::Escapes)
    {
        LogRefused(folder);
        return E_FAIL;
    }
    f.language = language;
    f.category = category;
    mFolders.push_back(std::move(f));
    mResolved.clear();
    return S_OK;
}

void CFileSystem::Release()
{
    mPacks.clear();
    mFolders.clear();
    InvalidateCache();
}

std::optional<SResolvedFile> CFileSystem::Resolve(qelcore::NameArg name, std::uint32_t categoryMask,
                                                  bool usePacks)
{
    std::vector<std::string> parts;
    EPathCheck check = SplitLogicalPath(name, parts);
    if (check == EPathCheck::Escapes)
        LogRefused(name);
    if (check != EPathCheck::Ok)
        return std::nullopt;

    RootDir(); // a moved current folder forgets what was resolved against it
    // Parts "Ui" and "A.png" with mask 4 and packs allowed give "Ui/A.png/4p". Spelling is kept
    // because FindReal prefers an exact match, so two spellings may resolve to different files.
    std::string key;
    for (const std::string& part : parts)
        key.append(part).push_back('/');
    key += std::to_string(categoryMask);
    key.push_back(usePacks ? 'p' : '-');
    if (auto it = mResolved.find(key); it != mResolved.end())
        return it->second;
    std::optional<SResolvedFile> found = ResolveUncached(parts, categoryMask, usePacks);
    // Misses are stored too, so a missing name is searched for only once.
    mResolved.emplace(std::move(key), found);
    return found;
}

std::optional<SResolvedFile> CFileSystem::ResolveUncached(const std::vector<std::string>& parts,
                                                          std::uint32_t categoryMask, bool usePacks)
{
    auto real = [](std::string path)
    {
        SResolvedFile r;
        r.realPath = std::move(path);
        return r;
    };
    // A hit under the root wins whatever the category mask says. parts must not be empty, as
    // parts.back() is taken below.
    if (auto hit = FindReal(parts))
        return real(std::move(*hit));

    const std::vector<const SFolder*> folders = FoldersFor(categoryMask);
    const std::vector<std::string> fileName{parts.back()};
    for (const SFolder* f : folders)
    {
        if (auto hit = FindReal(Concat(f->parts, parts)))
            return real(std::move(*hit));
        // For a/b.png and the folder tex, tex/a/b.png is tried first and then tex/b.png. With a
        // single part both would be the same path.
        if (parts.size() > 1)
            if (auto hit = FindReal(Concat(f->parts, fileName)))
                return real(std::move(*hit));
    }

    if (!usePacks)
        return std::nullopt;
    // Built once for all packs. Unlike the real folders, packs are not asked for the bare file
    // name inside a category folder.
    std::vector<std::string> keys{PackKey(parts)};
    for (const SFolder* f : folders)
        keys.push_back(PackKey(Concat(f->parts, parts)));
    // Within a language pass the pack order outranks the key order: a folder\name hit in the first
    // pack beats a plain name hit in the second.
    for (int language : {1, 0})
        for (std::size_t i = 0; i < mPacks.size(); ++i)
        {
            const SPack& pack = *mPacks[i];
            if ((language == 1) != (pack.language == 1))
                continue;
            for (const std::string& key : keys)
            {
                auto it = pack.entries.find(key);
                if (it == pack.entries.end())
                    continue;
                SResolvedFile r;
                r.pack = int(i);
                r.entry = it->second;
                const char* entryName = zip_get_name(pack.zip, it->second, ZIP_FL_ENC_GUESS);
                r.entryName = entryName ? entryName : key;
                return r;
            }
        }
    return std::nullopt;
}

bool CFileSystem::FileExist(qelcore::NameArg name, wchar_t* outPath, int usePacks, std::uint32_t categoryMask,
                            int /*flags*/)
{
    std::optional<SResolvedFile> r = Resolve(name, categoryMask, usePacks != 0);
    // outPath is left untouched when nothing is found.
    if (r && outPath)
        qelcore::CopyTruncate(outPath, kOutPathCap,
                              qelcore::Utf8ToWide(r->InPack() ? r->entryName : r->realPath));
    return r.has_value();
}

std::optional<std::vector<std::uint8_t>> CFileSystem::ReadFile(qelcore::NameArg name,
                                                               std::uint32_t categoryMask, bool usePacks)
{
    std::optional<SResolvedFile> r = Resolve(name, categoryMask, usePacks);
    if (!r)
        return std::nullopt;
    return ReadResolved(*r);
}

std::optional<std::vector<std::uint8_t>> CFileSystem::ReadResolved(const SResolvedFile& file)
{
    if (!file.InPack())
    {
        auto bytes = qelcore::platform::ReadFileBytes(file.realPath);
        if (!bytes)
            QEL_LOG_ERROR(L"Cannot read file %S", file.realPath.c_str());
        return bytes;
    }
    // An index kept from before Release can lie past the packs now mounted; it yields an empty
    // result without a log line.
    if (file.pack >= int(mPacks.size()))
        return std::nullopt;
    const SPack& pack = *mPacks[std::size_t(file.pack)];
    zip_file_t* zf = zip_fopen_index(pack.zip, file.entry, 0);
    if (!zf)
    {
        QEL_LOG_ERROR(L"Cannot open %S in pack %S: %S", file.entryName.c_str(), pack.realPath.c_str(),
                      zip_strerror(pack.zip));
        return std::nullopt;
    }
    // Grown chunk by chunk: the size the pack's directory claims is not trusted for an allocation.
    std::vector<std::uint8_t> bytes;
    bool failed = false;
    for (;;)
    {
        const std::size_t at = bytes.size();
        // Room for a full chunk is added first and then cut back to what arrived. With full reads,
        // a 100000-byte entry takes 65536, then 34464, then 0 bytes. Only 0 ends the loop, because
        // stopping at a short read could miss an error that the next call reports.
        bytes.resize(at + kReadChunk);
        const zip_int64_t n = zip_fread(zf, bytes.data() + at, kReadChunk);
        if (n < 0)
        {
            failed = true;
            break;
        }
        bytes.resize(at + std::size_t(n));
        if (n == 0)
            break;
    }
    // Logged before zip_fclose, because the error text belongs to zf. The bytes read before the
    // failure are dropped, so a caller never gets a partial file.
    if (failed)
        QEL_LOG_ERROR(L"Cannot read %S in pack %S: %S", file.entryName.c_str(), pack.realPath.c_str(),
                      zip_file_strerror(zf));
    zip_fclose(zf);
    if (failed)
        return std::nullopt;
    return bytes;
}
} // namespace qelfile
