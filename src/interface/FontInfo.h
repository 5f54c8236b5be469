#pragma once
// Font descriptions of form files (a font element's attributes) and the engine fonts made from them.

#include "engine/render/font/InitInfoFont.h"

class TiXmlElement;
namespace qelcore
{
class CFont;
class CRenderSystem;
} // namespace qelcore

// Fills a description from a font element: what the element leaves out comes from the engine's
// default description (Width and Height stay 0). Without an element: the default description itself.
// Texts longer than their field are cut to 99 units, with a warning.
void ReadInitFont(qelgame::SInitInfoFont& info, const TiXmlElement* element);
// 0 without an element or when the font cannot be made; 1 with the font made from the element.
int LoadFontElement(qelcore::CFont& font, const TiXmlElement* element, qelcore::CRenderSystem* render,
                    int flags);
// 0 without a render system, with an empty name, or when the engine makes no font of that name; else
// the font carries the description's render settings, scales, intervals and raster scale, and 1.
int CreateFontFromInfo(qelcore::CFont& font, const qelgame::SInitInfoFont& info,
                       qelcore::CRenderSystem* render, int flags);
