#include "src/objects/Lampa.h"

#include "engine/base/Result.h"

CLampa::CLampa(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CLampa::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
