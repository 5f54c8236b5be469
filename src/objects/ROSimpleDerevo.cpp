#include "src/objects/ROSimpleDerevo.h"

CROSimpleDerevo::CROSimpleDerevo(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROSimpleDerevo::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
