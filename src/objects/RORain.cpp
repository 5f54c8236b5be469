#include "src/objects/RORain.h"

CRORain::CRORain(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CRORain::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
