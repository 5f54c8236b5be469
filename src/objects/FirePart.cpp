#include "src/objects/FirePart.h"

CFirePart::CFirePart(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CFirePart::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
