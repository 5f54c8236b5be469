#pragma once
// qelcore::CModelCache: model containers read once per file. A file is known by the name the file
// system resolves it to, so every spelling of one file shares one entry. Failures are logged and
// not kept, so a file put in place later loads.

#include "engine/render/ModelData.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace qelcore
{
class CModelCache
{
public:
    // The parsed container through the Models category; null (logged as an error) when the file
    // is missing or not a usable container.
    std::shared_ptr<const SModelFile> Get(const wchar_t* file);

private:
    std::unordered_map<std::wstring, std::shared_ptr<const SModelFile>> mFiles;
};
} // namespace qelcore
