#include "src/objects/Lampa.h"

CLampa::CLampa(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CLampa::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
