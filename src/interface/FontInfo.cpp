/*
 * Turns a form's font element into an engine font. The attributes become a description, the render
 * system makes the font from it, and only a font that was made then gets its render settings,
 * scales and intervals. LoadFontElement runs both steps; CreateFontFromInfo alone serves a
 * description that is already filled.
 */
#include "src/interface/FontInfo.h"

#include "engine/core/GameCore.h"
#include "engine/gui/GUIXml.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/font/Font.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

#include <cstring>
#include <iterator>

namespace
{
// One unit is kept for the terminator. The size of Name stands for all four text fields checked
// below.
constexpr std::size_t kFieldUnits = std::size(qelgame::SInitInfoFont{}.Name) - 1;

// The engine reader cuts silently; a cut name would pick another font, so say so.
void WarnLongTexts(const TiXmlElement* element)
{
    for (const char* name : {"Name", "RenderName", "RenderNameShadow", "RenderNameEffect"})
    {
        if (!qelgame::XmlHas(element, name))
            continue;
        const std::wstring text = qelgame::XmlText(element, name);
        // A text of exactly kFieldUnits units still fits; with the limit of 99, the 100th unit is
        // the first one lost.
        if (text.size() > kFieldUnits)
        {
            const std::wstring attribute(name, name + std::strlen(name));
            GAME_LOG_WARNING(L"Font attribute %s cut to %d characters: %s", attribute.c_str(),
                             static_cast<int>(kFieldUnits), text.c_str());
        }
    }
}
} // namespace

void ReadInitFont(qelgame::SInitInfoFont& info, const TiXmlElement* element)
{
    if (!element)
    {
        info = qelgame::GetDefInitFont();
        return;
    }
    WarnLongTexts(element);
    qelgame::ReadFontInfo(element, info);
}

int LoadFontElement(qelcore::CFont& font, const TiXmlElement* element, qelcore::CRenderSystem* render,
                    int flags)
{
    if (!element)
        return 0;
    qelgame::SInitInfoFont info;
    ReadInitFont(info, element);
    return CreateFontFromInfo(font, info, render, flags);
}

int CreateFontFromInfo(qelcore::CFont& font, const qelgame::SInitInfoFont& info,
                       qelcore::CRenderSystem* render, int flags)
{
    if (!render || info.Name[0] == 0)
        return 0;
    if (render->CreateFontW(font, info.Name, info.Height, info.Bold, info.Dynamic, info.Resource,
                            info.MaxChar, flags) < 0)
        return 0;
    // The font takes ids, so the setting names of the description are looked up in the same render
    // system that made it.
    font.SetRenderSetings(render->GetRenderSetingID(info.RenderName),
                          render->GetRenderSetingID(info.RenderNameShadow),
                          render->GetRenderSetingID(info.RenderNameEffect));
    font.SetScale(info.ScaleX, info.ScaleY);
    font.SetInterval(static_cast<float>(info.IntervalX), static_cast<float>(info.IntervalY));
    font.SetScaleRaster(info.ScaleRaster);
    return 1;
}
