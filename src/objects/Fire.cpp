#include "src/objects/Fire.h"

CFire::CFire(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CFire::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
