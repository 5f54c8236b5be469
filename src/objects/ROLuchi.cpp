#include "src/objects/ROLuchi.h"

CROLuchi::CROLuchi(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROLuchi::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
