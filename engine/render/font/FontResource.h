#pragma once
// A registered font for one language: its chain of faces (one per sub-font, in registration order),
// the metrics and effect that govern it (those of its first sub-font; the effect of the first
// sub-font that has one) and its glyph caches, one per raster size and style, made on first use.
// A resource never changes once built; registering another sub-font builds a new one.

#include "engine/render/font/FontFiles.h"
#include "engine/render/font/GlyphCache.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qelcore
{
class CFontFace;

struct SFontSource
{
    std::shared_ptr<CFontFace> face;
    std::wstring fontFile, effectFile, metricFile; // as registered
    SFontMetrics metrics;
    SFontEffect effect;
    bool hasEffect = false;
};

class CFontResource
{
public:
    CFontResource(std::wstring name, std::vector<SFontSource> sources);

    const std::wstring& Name() const { return mName; }
    const std::vector<SFontSource>& Sources() const { return mSources; }
    const SFontMetrics& Metrics() const { return mSources.front().metrics; }
    const SFontEffect& Effect() const { return mEffect; }
    bool HasEffect() const { return mHasEffect; }

    // The cache for a style. Bold styles try bold faces of the chain first, regular styles regular
    // faces first; the registration order decides among equals.
    CGlyphCache& GetCache(const SGlyphStyle& style);

private:
    std::wstring mName;
    std::vector<SFontSource> mSources; // never empty
    SFontEffect mEffect;
    bool mHasEffect = false;
    std::map<SGlyphStyle, std::unique_ptr<CGlyphCache>> mCaches;
};
} // namespace qelcore
