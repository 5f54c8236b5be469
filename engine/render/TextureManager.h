#pragma once
// qelcore::CTextureManager: makes textures for the render system. File textures are shared: a
// name that resolves to a file already loaded gives another handle to the same texture. Nothing
// is ever cached on disk; SetSaveFolder is accepted for the game's sake.

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace qelcore
{
class CTextureManager
{
public:
    explicit CTextureManager(std::shared_ptr<SResourceContext> ctx) : mCtx(std::move(ctx)) {}

    // A new resource context (after the render system was released): earlier textures stay inert.
    void Reset(std::shared_ptr<SResourceContext> ctx)
    {
        mCtx = std::move(ctx);
        mFiles.clear();
    }

    void SetSaveFolder(const wchar_t* path) { mSaveFolder = path ? path : L""; }
    const std::wstring& GetSaveFolder() const { return mSaveFolder; }

    // Resolves name through the Textures category. loadNow 0 defers decoding to the first use;
    // keepPixels keeps the decoded pixels for Lock. Negative (logged) when the file is not found
    // or, loading now, does not decode; out is then empty.
    int Load(const wchar_t* name, CTexture& out, bool loadNow, bool keepPixels);
    // A dynamic texture of zero pixels; negative for a size that is not positive.
    int Create(CTexture& out, int width, int height);
    // A texture from BGRA pixels (top row first) already in memory.
    int CreateFromPixels(CTexture& out, int width, int height, const std::uint8_t* bgra);
    // A texture from an encoded image (png, tga, jpg) in memory; name is kept for logs.
    int CreateFromImage(CTexture& out, const std::uint8_t* bytes, std::size_t size, const std::wstring& name);

private:
    std::shared_ptr<SResourceContext> mCtx;
    std::wstring mSaveFolder;
    std::unordered_map<std::wstring, std::weak_ptr<STextureData>> mFiles;
};
} // namespace qelcore
