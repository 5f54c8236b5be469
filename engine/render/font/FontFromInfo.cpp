/*
 * Fills a font from a description in a fixed order: empty it, have the render system create it by
 * name, then apply the drawing settings. Each failure path leaves the font empty.
 */
#include "engine/render/font/FontFromInfo.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/font/Font.h"

namespace qelgame
{
bool CreateFontFromDescription(qelcore::CRenderSystem* render, const SInitInfoFont& info,
                               qelcore::CFont& font)
{
    font.Release();
    if (!render || !info.Name[0])
        return false;
    if (render->CreateFontW(font, info.Name, info.Height, info.Bold, info.Dynamic, info.Resource,
                            info.MaxChar, 0) < 0)
    {
        font.Release();
        return false;
    }
    // These settings must follow creation, since CFontManager::CreateFontW assigns a fresh CFont
    // over its target.
    font.SetRenderSetings(render->GetRenderSetingID(info.RenderName),
                          render->GetRenderSetingID(info.RenderNameShadow),
                          render->GetRenderSetingID(info.RenderNameEffect));
    font.SetScale(info.ScaleX, info.ScaleY);
    font.SetInterval(static_cast<float>(info.IntervalX), static_cast<float>(info.IntervalY));
    font.SetScaleRaster(info.ScaleRaster);
    return true;
}
} // namespace qelgame
