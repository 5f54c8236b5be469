#include "src/scenes/BaseRolik.h"

CBaseRolik::CBaseRolik(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}
