#include "src/objects/Fire.h"

#include "engine/base/Result.h"

CFire::CFire(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CFire::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
