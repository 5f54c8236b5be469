#include "src/objects/Struya.h"

CStruya::CStruya(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CStruya::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
