#pragma once
// qelcore::CVertexBufferManager: makes vertex buffers for the render system. Nothing is cached on
// disk; SetSaveFolder is accepted for the game's sake.

#include "engine/render/VertexBuffer.h"

#include <memory>
#include <string>

namespace qelcore
{
class CVertexBufferManager
{
public:
    explicit CVertexBufferManager(std::shared_ptr<SResourceContext> ctx) : mCtx(std::move(ctx)) {}

    void Reset(std::shared_ptr<SResourceContext> ctx) { mCtx = std::move(ctx); }

    void SetSaveFolder(const wchar_t* path) { mSaveFolder = path ? path : L""; }
    const std::wstring& GetSaveFolder() const { return mSaveFolder; }

    // A zero-filled buffer of bytes; negative for a size that is not positive or a stride below 12.
    int Create(CVertexBuffer& out, int bytes, int stride, std::uint32_t fvf);
    // A buffer holding a copy of the given bytes.
    int CreateFrom(CVertexBuffer& out, const void* bytes, std::size_t size, int stride, std::uint32_t fvf);

private:
    std::shared_ptr<SResourceContext> mCtx;
    std::wstring mSaveFolder;
};
} // namespace qelcore
