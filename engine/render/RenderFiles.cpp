#include "engine/render/RenderFiles.h"

#include <filesystem>
#include <fstream>

// Stand-in until the engine file system is merged: real paths.
namespace qelcore
{
namespace
{
std::filesystem::path ToPath(const std::wstring& name)
{
    std::wstring n = name;
    for (auto& c : n)
        if (c == L'\\')
            c = L'/';
    return std::filesystem::path(n);
}
} // namespace

bool FindDataFile(const std::wstring& name, std::uint32_t, std::wstring* resolved)
{
    std::error_code ec;
    auto p = ToPath(name);
    if (name.empty() || !std::filesystem::is_regular_file(p, ec))
        return false;
    if (resolved)
        *resolved = std::filesystem::weakly_canonical(p, ec).wstring();
    return true;
}

bool ReadDataFile(const std::wstring& name, std::uint32_t categories, std::vector<std::uint8_t>& out,
                  std::wstring* resolved)
{
    if (!FindDataFile(name, categories, resolved))
        return false;
    std::ifstream f(ToPath(name), std::ios::binary);
    if (!f)
        return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}
} // namespace qelcore
