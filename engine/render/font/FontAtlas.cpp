/*
 * Packs glyph coverage images into pages made of horizontal shelves. Insert tries the newest page
 * only, opens another when Place finds no room, then copies the pixels and marks the page dirty.
 * Slots are not moved or freed, so an answered slot stays valid, but a page reference may not
 * survive an Insert that adds a page, as mPages can reallocate.
 */
#include "engine/render/font/FontAtlas.h"

#include <algorithm>
#include <cstring>

namespace qelcore
{
namespace
{
// Every image keeps a blank border so that filtering at a quad's edge never reads a neighbour.
constexpr int kPad = 1;

int NextPow2(int v)
{
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}
} // namespace

CFontAtlas::CFontAtlas(int pageSize) : mPageSize(std::max(64, pageSize)) {}

SAtlasSlot CFontAtlas::Insert(int w, int h, const std::uint8_t* pixels, int pitch)
{
    SAtlasSlot slot;
    if (w <= 0 || h <= 0 || !pixels)
        return slot;
    int x = 0, y = 0;
    if (mPages.empty() || !Place(mPages.back(), w, h, x, y))
    {
        SFontAtlasPage& page = NewPage(w, h);
        // The result needs no check, since NewPage sizes the page to hold this image with its
        // borders.
        Place(page, w, h, x, y);
    }
    slot.page = GetPageCount() - 1;
    slot.x = x;
    slot.y = y;
    slot.w = w;
    slot.h = h;
    SFontAtlasPage& page = mPages.back();
    for (int row = 0; row < h; ++row)
    {
        const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        std::memcpy(&page.alpha[static_cast<std::size_t>(y + row) * page.width + x], src,
                    static_cast<std::size_t>(w));
    }
    page.dirty = true;
    return slot;
}

// Answers the corner of the image itself, inside its border. On an empty page a 10x14 image needs
// 12x16 and lands at (1, 1); a 10x12 image after it shares the shelf at (13, 1).
bool CFontAtlas::Place(SFontAtlasPage& page, int w, int h, int& x, int& y)
{
    const int needW = w + 2 * kPad, needH = h + 2 * kPad;
    // The first shelf tall enough and not wastefully tall for this image.
    for (auto& shelf : page.shelves)
    {
        // A shelf 20 high takes images that need 10 to 20 rows, border included.
        if (needH <= shelf.height && needH * 2 >= shelf.height && shelf.x + needW <= page.width)
        {
            x = shelf.x + kPad;
            y = shelf.y + kPad;
            shelf.x += needW;
            return true;
        }
    }
    int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    if (top + needH > page.height || needW > page.width)
        return false;
    page.shelves.push_back({top, needH, needW});
    x = kPad;
    y = top + kPad;
    return true;
}

// With a page size of 512, an image 600 wide needs 602 and gets a page 1024 wide.
SFontAtlasPage& CFontAtlas::NewPage(int w, int h)
{
    SFontAtlasPage page;
    page.width = std::max(mPageSize, NextPow2(w + 2 * kPad));
    page.height = std::max(mPageSize, NextPow2(h + 2 * kPad));
    page.alpha.assign(static_cast<std::size_t>(page.width) * page.height, 0);
    mPages.push_back(std::move(page));
    return mPages.back();
}

bool CFontAtlas::IsDirty() const
{
    return std::any_of(mPages.begin(), mPages.end(), [](const SFontAtlasPage& p) { return p.dirty; });
}

// Leaves dirty as it is; a 512x512 page fills 1048576 bytes.
void CFontAtlas::CopyPageBGRA(int i, std::vector<std::uint8_t>& out) const
{
    const SFontAtlasPage& page = GetPage(i);
    out.resize(page.alpha.size() * 4);
    for (std::size_t p = 0; p < page.alpha.size(); ++p)
    {
        out[p * 4 + 0] = 255;
        out[p * 4 + 1] = 255;
        out[p * 4 + 2] = 255;
        out[p * 4 + 3] = page.alpha[p];
    }
}
} // namespace qelcore
