#pragma once
// CPU pages of rasterised glyphs (8-bit coverage), packed in shelves. The atlas only grows: a glyph
// that does not fit opens a new page, so no text is ever dropped for lack of room.
//
// Upload hook for the renderer: a page whose pixels changed has `dirty` set; the renderer uploads
// it (as 8-bit alpha, or expanded with CopyPageBGRA), keeps its texture in `gpu` (freed with the
// page) and clears `dirty`.

#include <cstdint>
#include <memory>
#include <vector>

namespace qelcore
{
struct SFontAtlasPage
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha; // width*height coverage values, rows top-down
    bool dirty = true;
    std::shared_ptr<void> gpu; // the renderer's texture for this page, if any

    struct SShelf
    {
        int y, height, x;
    };
    std::vector<SShelf> shelves;
};

struct SAtlasSlot
{
    int page = -1; // -1: nothing stored (an empty image)
    int x = 0, y = 0, w = 0, h = 0;
};

class CFontAtlas
{
public:
    explicit CFontAtlas(int pageSize = 512);

    // Copies a w x h coverage image (rows pitch bytes apart) into a page and answers its slot.
    // An empty image answers page -1. Never fails: an image larger than a page gets a page of its own.
    SAtlasSlot Insert(int w, int h, const std::uint8_t* pixels, int pitch);

    int GetPageCount() const { return static_cast<int>(mPages.size()); }
    SFontAtlasPage& GetPage(int i) { return mPages[static_cast<std::size_t>(i)]; }
    const SFontAtlasPage& GetPage(int i) const { return mPages[static_cast<std::size_t>(i)]; }
    // Any page dirty.
    bool IsDirty() const;

    // The page as BGRA bytes (white, alpha = coverage), the layout a dynamic A8R8G8B8 texture takes.
    void CopyPageBGRA(int i, std::vector<std::uint8_t>& out) const;

private:
    bool Place(SFontAtlasPage& page, int w, int h, int& x, int& y);
    SFontAtlasPage& NewPage(int w, int h);

    int mPageSize;
    std::vector<SFontAtlasPage> mPages;
};
} // namespace qelcore
