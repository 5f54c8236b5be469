#pragma once
// qelcore::CTexture: a shared handle to one texture. Copies share the same GPU texture (reference
// counted); the last handle frees it. A texture is made by CRenderSystem (LoadTexture from a file,
// CreateTexture for a dynamic one). Pixels are BGRA bytes, top row first; texture coordinate (0, 0)
// is the image's top-left corner. An empty handle, or one whose render system was released, is
// inert: Load fails, Lock gives null bits, drawing with it draws untextured.

#include "engine/render/D3DCompat.h"
#include "engine/render/ImageCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qelcore
{
struct SResourceContext;

struct STextureData
{
    std::shared_ptr<SResourceContext> ctx;
    std::wstring file; // logical name; empty for created textures
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // BGRA once locked; the only copy of a created texture
    // A file's pixels stay in the decoder's RGBA order until Lock hands them out.
    EPixelOrder order = EPixelOrder::Bgra;
    bool keepPixels = false;
    bool created = false;
    bool failed = false; // the file did not decode; not retried every frame
    bool locked = false;
    std::uint32_t handle = 0;

    ~STextureData();
    bool Decode(); // reads and decodes the file into pixels
    int Upload();  // creates or refreshes the GPU copy from pixels
    void FreeGpu();
};

class CTexture
{
public:
    CTexture() = default;

    // Loads (decoding the file when needed) or reloads the GPU copy; cheap when already loaded.
    // Negative when there is nothing to load or the file does not decode.
    int Load();
    // Frees the GPU copy; the file name (and a created texture's pixels) stay for a later Load.
    int UnLoad();
    // Drops this handle; other copies keep the texture.
    void Release();

    // The pixels for writing (Pitch = width * 4); decodes the file again when its pixels were not
    // kept. Null bits on failure. flags (D3DLOCK_NOSYSLOCK) are accepted.
    D3DLOCKED_RECT Lock(std::uint32_t flags = 0);
    // Uploads what was written.
    void Unlock();

    int GetFormat() const { return D3DFMT_A8R8G8B8; }
    int GetWidth() const;
    int GetHeight() const;

    bool IsEmpty() const { return !mData; }
    bool IsLoaded() const { return mData && mData->handle != 0; }
    const std::wstring& GetFileName() const;
    bool SameTexture(const CTexture& o) const { return mData == o.mData; }

    // For the render system: the data behind the handle, and the device handle after loading
    // (0 when it cannot load).
    explicit CTexture(std::shared_ptr<STextureData> data) : mData(std::move(data)) {}
    const std::shared_ptr<STextureData>& Data() const { return mData; }
    std::uint32_t Resident();

private:
    std::shared_ptr<STextureData> mData;
};
} // namespace qelcore
