/*
 * Moves an image between its file, a pixel array in memory and a GPU copy. Load decodes the file
 * if no pixels are held and uploads them; Lock hands out the pixels, decoding again if they were
 * dropped, and Unlock uploads the result. Nothing reaches the GPU once the shared context's device
 * is null.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFiles.h"
#include "engine/render/ResourceContext.h"

namespace qelcore
{
STextureData::~STextureData()
{
    FreeGpu();
}

bool STextureData::Decode()
{
    // A created texture has no file to decode, so its pixels are the only source; Load and Unlock
    // therefore keep them.
    if (created)
        return !pixels.empty();
    std::vector<std::uint8_t> bytes;
    if (!ReadDataFile(file, kCategoryTextures, bytes))
    {
        QEL_LOG_ERROR(L"Texture \"%s\" not found.", file.c_str());
        failed = true;
        return false;
    }
    SImage image;
    std::string error;
    if (!DecodeImage(bytes.data(), bytes.size(), image, error, EPixelOrder::Rgba))
    {
        QEL_LOG_ERROR(L"Texture \"%s\" does not decode: %S.", file.c_str(), error.c_str());
        failed = true;
        return false;
    }
    width = image.width;
    height = image.height;
    pixels = std::move(image.bgra);
    order = EPixelOrder::Rgba;
    return true;
}

int STextureData::Upload()
{
    if (!ctx || !ctx->device || pixels.empty())
        return E_FAIL;
    // Four bytes per pixel, so 256 x 128 counts 131072. FreeGpu subtracts the same product, so the
    // size must not change while a handle exists.
    std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    if (handle)
    {
        ctx->device->UpdateTexture(handle, width, height, pixels.data(), order);
        return S_OK;
    }
    handle = ctx->device->CreateTexture(width, height, pixels.data(), order);
    if (!handle)
        return E_FAIL;
    ++ctx->textures;
    ctx->textureBytes += bytes;
    return S_OK;
}

void STextureData::FreeGpu()
{
    if (!handle)
        return;
    // With the device gone, the handle is only forgotten and the counts stay as they are.
    if (ctx && ctx->device)
    {
        ctx->device->DeleteTexture(handle);
        --ctx->textures;
        ctx->textureBytes -= static_cast<std::size_t>(width) * height * 4;
    }
    handle = 0;
}

int CTexture::Load()
{
    if (!mData || !mData->ctx || !mData->ctx->device)
        return E_FAIL;
    if (mData->handle)
        return S_OK;
    // A failed decode is remembered, so a missing file is not read and logged at every draw.
    if (mData->failed)
        return E_FAIL;
    if (mData->pixels.empty() && !mData->Decode())
        return E_FAIL;
    int r = mData->Upload();
    if (!mData->keepPixels && !mData->created)
        mData->pixels = {};
    return r;
}

int CTexture::UnLoad()
{
    if (mData)
        mData->FreeGpu();
    return S_OK;
}

void CTexture::Release()
{
    mData.reset();
}

D3DLOCKED_RECT CTexture::Lock(std::uint32_t)
{
    if (!mData || mData->locked)
        return {0, nullptr};
    // A file texture without keepPixels starts from the file's image again, not from earlier
    // edits.
    if (mData->pixels.empty() && (mData->failed || !mData->Decode()))
        return {0, nullptr};
    // The game reads and writes A8R8G8B8, BGRA bytes: only a lock pays for the swap.
    if (mData->order != EPixelOrder::Bgra)
    {
        SwapRedBlue(mData->pixels);
        // Recording the order stops a second lock swapping back and tells Upload how the bytes
        // lie.
        mData->order = EPixelOrder::Bgra;
    }
    mData->locked = true;
    return {mData->width * 4, mData->pixels.data()};
}

void CTexture::Unlock()
{
    if (!mData || !mData->locked)
        return;
    mData->locked = false;
    // Upload creates the GPU copy if there is none yet, so locking works before Load.
    if (mData->ctx && mData->ctx->device)
        mData->Upload();
    if (!mData->keepPixels && !mData->created)
        mData->pixels = {};
}

int CTexture::GetWidth() const
{
    return mData ? mData->width : 0;
}
int CTexture::GetHeight() const
{
    return mData ? mData->height : 0;
}

const std::wstring& CTexture::GetFileName() const
{
    static const std::wstring kEmpty;
    return mData ? mData->file : kEmpty;
}

std::uint32_t CTexture::Resident()
{
    if (Load() < 0)
        return 0;
    return mData->handle;
}
} // namespace qelcore
