/*
 * Resolves a model name to a file key, answers from the map when that key is known, and otherwise
 * reads and parses the file once. Callers share one immutable parsed container, which the map
 * keeps alive as long as the cache exists.
 */
#include "engine/render/ModelCache.h"

#include "engine/base/Log.h"
#include "engine/render/ModelFile.h"
#include "engine/render/RenderFiles.h"

namespace qelcore
{
std::shared_ptr<const SModelFile> CModelCache::Get(const wchar_t* file)
{
    std::wstring name = file ? file : L"";
    std::wstring key;
    if (name.empty() || !FindDataFile(name, kCategoryModels, &key))
    {
        QEL_LOG_ERROR(L"Model file \"%s\" not found.", name.c_str());
        return nullptr;
    }
    if (auto it = mFiles.find(key); it != mFiles.end())
        return it->second;
    std::vector<std::uint8_t> bytes;
    if (!ReadDataFile(name, kCategoryModels, bytes))
    {
        QEL_LOG_ERROR(L"Model file \"%s\" cannot be read.", name.c_str());
        return nullptr;
    }
    auto parsed = std::make_shared<SModelFile>();
    std::string error;
    std::vector<std::string> warnings;
    if (!ParseModelFile(bytes, name, *parsed, error, &warnings))
    {
        QEL_LOG_ERROR(L"Model file \"%s\" is not a usable glTF container: %S", name.c_str(), error.c_str());
        return nullptr;
    }
    for (const auto& w : warnings)
        QEL_LOG_WARNING(L"Model file \"%s\": %S", name.c_str(), w.c_str());
    // Reached only after a successful parse, so a failed file is tried again on the next request.
    mFiles.emplace(key, parsed);
    return parsed;
}
} // namespace qelcore
