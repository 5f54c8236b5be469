#include "src/objects/Blesk.h"

CBlesk::CBlesk(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CBlesk::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
