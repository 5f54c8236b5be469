#pragma once
// qelcore::CVertexBuffer: a shared handle to a dynamic, CPU-lockable vertex buffer. The CPU copy is
// kept, so Lock always answers the current contents and a buffer freed by UnLoad comes back on the
// next draw. Copies share the buffer. An empty handle, or one whose render system was released,
// locks to null and draws nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qelcore
{
struct SResourceContext;

struct SVertexBufferData
{
    std::shared_ptr<SResourceContext> ctx;
    std::vector<std::uint8_t> bytes;
    int stride = 24;
    std::uint32_t fvf = 0x142;
    std::uint32_t handle = 0;
    bool dirty = true;
    bool locked = false;

    ~SVertexBufferData();
    void FreeGpu();
};

class CVertexBuffer
{
public:
    CVertexBuffer() = default;

    // The whole buffer for writing; null when empty or already locked.
    void* Lock();
    // Marks the contents for upload (done before the next draw that uses the buffer).
    void Unlock();
    // Drops this handle; other copies keep the buffer.
    void Release();
    int GetSize() const { return mData ? static_cast<int>(mData->bytes.size()) : 0; }
    int GetStride() const { return mData ? mData->stride : 0; }
    std::uint32_t GetFVF() const { return mData ? mData->fvf : 0; }
    int GetVertexCount() const { return mData && mData->stride > 0 ? GetSize() / mData->stride : 0; }

    // Frees the GPU copy; the contents stay.
    void UnLoad();
    bool IsEmpty() const { return !mData; }
    // Read access to the CPU copy (null when empty).
    const std::uint8_t* Bytes() const { return mData ? mData->bytes.data() : nullptr; }

    // For the render system.
    explicit CVertexBuffer(std::shared_ptr<SVertexBufferData> data) : mData(std::move(data)) {}
    const std::shared_ptr<SVertexBufferData>& Data() const { return mData; }
    // The device buffer with the current contents uploaded; 0 when it cannot be made.
    std::uint32_t Resident();

private:
    std::shared_ptr<SVertexBufferData> mData;
};
} // namespace qelcore
