/*
 * Makes each texture as an STextureData tied to the manager's resource context and hands it out in
 * a CTexture handle. File textures go through mFiles, whose weak pointers do not keep a texture
 * alive; created ones skip the map and so are not shared by name. Encoded images are decoded, then
 * take the same path as raw pixels, ending in CTexture::Load for the GPU copy. The out handle is
 * emptied first, so after a failure the caller does not keep an old texture.
 */
#include "engine/render/TextureManager.h"

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderFiles.h"
#include "engine/render/ResourceContext.h"

#include <climits>

namespace qelcore
{
int CTextureManager::Load(const wchar_t* name, CTexture& out, bool loadNow, bool keepPixels)
{
    std::wstring file = name ? name : L"";
    std::wstring key;
    out = CTexture();
    if (file.empty() || !FindDataFile(file, kCategoryTextures, &key))
    {
        QEL_LOG_ERROR(L"Texture \"%s\" not found.", file.c_str());
        return E_FAIL;
    }
    std::shared_ptr<STextureData> data;
    // The weak pointer locks to null once the last handle is gone; the entry is then overwritten
    // below under the same key.
    if (auto it = mFiles.find(key); it != mFiles.end())
        data = it->second.lock();
    if (!data)
    {
        data = std::make_shared<STextureData>();
        data->ctx = mCtx;
        data->file = file;
        mFiles[key] = data;
    }
    // One caller asking for kept pixels sets it for all handles that share the data; a later false
    // does not undo it.
    data->keepPixels = data->keepPixels || keepPixels;
    out = CTexture(data);
    if (loadNow && out.Load() < 0)
    {
        out = CTexture();
        return E_FAIL;
    }
    return S_OK;
}

int CTextureManager::Create(CTexture& out, int width, int height)
{
    out = CTexture();
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    {
        QEL_LOG_ERROR(L"Texture of %dx%d pixels refused.", width, height);
        return E_FAIL;
    }
    std::vector<std::uint8_t> zero(static_cast<std::size_t>(width) * height * 4, 0);
    return CreateFromPixels(out, width, height, zero.data());
}

int CTextureManager::CreateFromPixels(CTexture& out, int width, int height, const std::uint8_t* bgra)
{
    out = CTexture();
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !bgra)
    {
        QEL_LOG_ERROR(L"Texture of %dx%d pixels refused.", width, height);
        return E_FAIL;
    }
    auto data = std::make_shared<STextureData>();
    data->ctx = mCtx;
    data->created = true;
    data->width = width;
    data->height = height;
    // bgra must hold width * height * 4 bytes, 131072 for 256x128; they are copied, so the caller
    // may free them afterwards.
    data->pixels.assign(bgra, bgra + static_cast<std::size_t>(width) * height * 4);
    out = CTexture(data);
    if (out.Load() < 0)
    {
        out = CTexture();
        return E_FAIL;
    }
    return S_OK;
}

int CTextureManager::CreateFromImage(CTexture& out, const std::uint8_t* bytes, std::size_t size,
                                     const std::wstring& name)
{
    SImage image;
    std::string error;
    out = CTexture();
    if (!DecodeImage(bytes, size, image, error))
    {
        QEL_LOG_ERROR(L"Texture \"%s\" does not decode: %S.", name.c_str(), error.c_str());
        return E_FAIL;
    }
    return CreateFromPixels(out, image.width, image.height, image.bgra.data());
}

} // namespace qelcore
