#include "src/interface/Map.h"

CMap* mMap = nullptr;

CMap::CMap(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
