#include "src/objects/LuchiPil.h"

CLuchiPil::CLuchiPil(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CLuchiPil::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
