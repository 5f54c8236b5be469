#include "src/objects/LuchiPil.h"

#include "engine/base/Result.h"

CLuchiPil::CLuchiPil(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CLuchiPil::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
