/*
 * Checks sizes and builds CPU-side vertex buffers tied to the manager's context. No device call
 * happens here; the GPU copy is made later by CVertexBuffer::Resident. CreateFrom leaves the
 * allocation to Create and then fills in the bytes.
 */
#include "engine/render/VertexBufferManager.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"

#include <cstring>

namespace qelcore
{
namespace
{
constexpr int kMaxBufferBytes = 256 * 1024 * 1024;
}

int CVertexBufferManager::Create(CVertexBuffer& out, int bytes, int stride, std::uint32_t fvf)
{
    out = CVertexBuffer();
    if (bytes <= 0 || bytes > kMaxBufferBytes || stride < 12)
    {
        QEL_LOG_ERROR(L"Vertex buffer of %d bytes (stride %d) refused.", bytes, stride);
        return E_FAIL;
    }
    auto data = std::make_shared<SVertexBufferData>();
    data->ctx = mCtx;
    data->bytes.assign(static_cast<std::size_t>(bytes), 0);
    data->stride = stride;
    data->fvf = fvf;
    out = CVertexBuffer(data);
    return S_OK;
}

int CVertexBufferManager::CreateFrom(CVertexBuffer& out, const void* bytes, std::size_t size, int stride,
                                     std::uint32_t fvf)
{
    // The limit is tested before the cast to int, since a larger size could wrap to a small or
    // negative value. Size 0 passes here and is refused by Create.
    if (!bytes || size > static_cast<std::size_t>(kMaxBufferBytes))
    {
        out = CVertexBuffer();
        QEL_LOG_ERROR(L"Vertex buffer of %d bytes refused.", static_cast<int>(size));
        return E_FAIL;
    }
    if (Create(out, static_cast<int>(size), stride, fvf) < 0)
        return E_FAIL;
    std::memcpy(out.Data()->bytes.data(), bytes, size);
    return S_OK;
}
} // namespace qelcore
