#include "src/objects/ROPlavaet.h"

CROPlavaet::CROPlavaet(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROPlavaet::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
