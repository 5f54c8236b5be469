#include "src/objects/Oblaka.h"

COblaka::COblaka(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int COblaka::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
