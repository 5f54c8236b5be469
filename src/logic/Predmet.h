#pragma once
// An item the player can carry ("push") or that stands free on a scene ("free"): its panel model and
// texts. Free items carry only the mesh.

#include "engine/gui/TextInfo.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <string>

struct SPredmet
{
    qelcore::CMesh Mesh;
    std::wstring TextPanel;
    std::wstring TextLevelHint;
    // Taken as written; a hint search asks only whether it is empty.
    std::wstring KeyTextTips;
    qelgame::SInitInfoKeyText TextPanelKey;
    qelgame::SInitInfoKeyText TextLevelHintKey;
    std::int32_t Count = 0;
};
