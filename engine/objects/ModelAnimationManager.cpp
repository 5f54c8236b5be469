/*
 * Reads animation files and hands out their models by name as shared, read-only objects, so that
 * many drawn objects can use one copy.
 */
#include "engine/objects/ModelAnimationManager.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderFiles.h"

namespace qelgame
{
int CModelAnimationManager::Load(const wchar_t* file)
{
    const std::wstring name = file ? file : L"";
    const std::uint32_t categories = qelfile::CATEGORY_ANIMATIONS | qelfile::CATEGORY_MODELS;
    std::wstring key;
    std::vector<std::uint8_t> bytes;
    if (name.empty() || !qelcore::ReadDataFile(name, categories, bytes, &key))
    {
        QEL_LOG_ERROR(L"Animation file \"%s\" not found.", name.c_str());
        return E_FAIL;
    }
    // The resolved key is known only after reading, so a repeated load still reads the file but
    // skips parsing it.
    if (mFiles.count(key))
        return S_OK;
    std::vector<SAnimModel> models;
    std::string error;
    std::vector<std::string> warnings;
    if (!ReadAnimationFile(bytes, name, models, error, &warnings))
    {
        QEL_LOG_ERROR(L"Animation file \"%s\" is not a usable glTF file: %S", name.c_str(), error.c_str());
        return E_FAIL;
    }
    for (const auto& w : warnings)
        QEL_LOG_WARNING(L"Animation file \"%s\": %S", name.c_str(), w.c_str());
    if (models.empty())
    {
        QEL_LOG_ERROR(L"Animation file \"%s\" has no animation model (no named node with a mesh).",
                      name.c_str());
        return E_FAIL;
    }
    for (auto& m : models)
    {
        // The name is copied because the model, name included, is moved away in the next
        // statement.
        std::wstring modelName = m.name;
        mModels[modelName] = std::make_shared<const SAnimModel>(std::move(m));
    }
    // Entered last, so a file that failed can be tried again.
    mFiles.insert(key);
    return S_OK;
}

std::shared_ptr<const SAnimModel> CModelAnimationManager::Find(const wchar_t* name) const
{
    auto it = mModels.find(name ? name : L"");
    return it == mModels.end() ? nullptr : it->second;
}

// Models that objects still hold live on through their shared pointers.
void CModelAnimationManager::Release()
{
    mFiles.clear();
    mModels.clear();
}
} // namespace qelgame
