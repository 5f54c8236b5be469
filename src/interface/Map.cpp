#include "src/interface/Map.h"

CMap* mMap = nullptr;

CMap::CMap(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent) {}
