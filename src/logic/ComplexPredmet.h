#pragma once
// An item gathered from pieces ("find"): the piece meshes in piece order, the whole item and its text.

#include "engine/gui/TextInfo.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

struct SComplexPredmet
{
    // From the file only when the item is a single model; 0 for an item of pieces.
    std::int32_t Count = 0;
    std::vector<qelcore::CMesh> Kusoks;
    qelcore::CMesh Mesh;
    std::wstring TextPanel;
    qelgame::SInitInfoKeyText TextPanelKey;
};
