/*
 * Finds or reads data files by name and categories through the current file system, optionally
 * reporting a key that tells where the file was found.
 */
#include "engine/render/RenderFiles.h"

#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"

namespace qelcore
{
namespace
{
std::wstring KeyOf(const qelfile::SResolvedFile& f)
{
    if (!f.InPack())
        return Utf8ToWide(f.realPath);
    // The pack number keeps same-named entries in different packs apart: a.png in pack 2 gives
    // pack:2:a.png.
    return L"pack:" + std::to_wstring(f.pack) + L":" + Utf8ToWide(f.entryName);
}
} // namespace

bool FindDataFile(const std::wstring& name, std::uint32_t categories, std::wstring* resolved)
{
    if (name.empty())
        return false;
    auto found = qelfile::CFileSystem::GetCurrent().Resolve(name, categories);
    if (!found)
        return false;
    if (resolved)
        *resolved = KeyOf(*found);
    return true;
}

bool ReadDataFile(const std::wstring& name, std::uint32_t categories, std::vector<std::uint8_t>& out,
                  std::wstring* resolved)
{
    if (name.empty())
        return false;
    auto& fs = qelfile::CFileSystem::GetCurrent();
    auto found = fs.Resolve(name, categories);
    if (!found)
        return false;
    auto bytes = fs.ReadResolved(*found);
    if (!bytes)
        return false;
    // Both outputs are written only once the read has succeeded, so a false return leaves them
    // untouched.
    out = std::move(*bytes);
    if (resolved)
        *resolved = KeyOf(*found);
    return true;
}
} // namespace qelcore
