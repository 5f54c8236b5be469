#pragma once
// A drawable font made from a font description (SInitInfoFont): the registered font of that name for the
// current language, with the description's render settings, scale, intervals and raster scale. Labels,
// message boxes and the cursor's tooltip make their fonts this way.

#include "engine/render/font/InitInfoFont.h"

namespace qelcore
{
class CFont;
class CRenderSystem;
} // namespace qelcore

namespace qelgame
{
// False (and the font left empty) without a render system, without a name or when no font of that name
// is registered.
bool CreateFontFromDescription(qelcore::CRenderSystem* render, const SInitInfoFont& info,
                               qelcore::CFont& font);
} // namespace qelgame
