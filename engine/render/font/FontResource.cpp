/*
 * Joins the faces of a font's sub-fonts into one fallback chain and makes a glyph cache per style
 * on demand.
 */
#include "engine/render/font/FontResource.h"

#include "engine/render/font/FontFace.h"

#include <algorithm>

namespace qelcore
{
CFontResource::CFontResource(std::wstring name, std::vector<SFontSource> sources)
    : mName(std::move(name)), mSources(std::move(sources))
{
    for (const SFontSource& s : mSources)
    {
        if (s.hasEffect)
        {
            mEffect = s.effect;
            mHasEffect = true;
            break;
        }
    }
}

CGlyphCache& CFontResource::GetCache(const SGlyphStyle& style)
{
    auto it = mCaches.find(style);
    if (it != mCaches.end())
        return *it->second;
    std::vector<std::shared_ptr<CFontFace>> faces;
    for (const SFontSource& s : mSources)
        faces.push_back(s.face);
    // The partition must be stable to keep registration order within each group: regular A, bold
    // B, regular C becomes B, A, C for a bold style and A, C, B for a regular one.
    std::stable_partition(faces.begin(), faces.end(),
                          [&](const std::shared_ptr<CFontFace>& f) { return f->IsBold() == style.bold; });
    auto cache = std::make_unique<CGlyphCache>(std::move(faces), style);
    return *mCaches.emplace(style, std::move(cache)).first->second;
}
} // namespace qelcore
