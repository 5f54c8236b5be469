/*
 * Keeps vertex data in CPU memory and mirrors it to a device buffer on demand. Writing goes
 * through Lock and Unlock, which only sets dirty; Resident then creates or updates the device
 * buffer. A creation is counted in the shared context, and FreeGpu takes the same amounts off
 * again.
 */
#include "engine/render/VertexBuffer.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/ResourceContext.h"

namespace qelcore
{
SVertexBufferData::~SVertexBufferData()
{
    FreeGpu();
}

void SVertexBufferData::FreeGpu()
{
    if (!handle)
        return;
    // Without a device only the handle is forgotten. bytes must keep its size while a handle
    // lives, or bufferBytes would not balance.
    if (ctx && ctx->device)
    {
        ctx->device->DeleteBuffer(handle);
        --ctx->buffers;
        ctx->bufferBytes -= bytes.size();
    }
    handle = 0;
    dirty = true;
}

void* CVertexBuffer::Lock()
{
    if (!mData || mData->locked || mData->bytes.empty())
        return nullptr;
    mData->locked = true;
    return mData->bytes.data();
}

void CVertexBuffer::Unlock()
{
    if (!mData)
        return;
    mData->locked = false;
    mData->dirty = true;
}

void CVertexBuffer::Release()
{
    mData.reset();
}

void CVertexBuffer::UnLoad()
{
    if (mData)
        mData->FreeGpu();
}

std::uint32_t CVertexBuffer::Resident()
{
    if (!mData || !mData->ctx || !mData->ctx->device || mData->bytes.empty())
        return 0;
    IRenderDevice* device = mData->ctx->device;
    if (!mData->handle)
    {
        mData->handle = device->CreateBuffer(mData->bytes.data(), mData->bytes.size());
        if (!mData->handle)
            return 0;
        ++mData->ctx->buffers;
        mData->ctx->bufferBytes += mData->bytes.size();
    }
    else if (mData->dirty)
        device->UpdateBuffer(mData->handle, mData->bytes.data(), mData->bytes.size());
    mData->dirty = false;
    return mData->handle;
}
} // namespace qelcore
