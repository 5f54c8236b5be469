#include "src/objects/ROPlavaet.h"

#include "engine/base/Result.h"

CROPlavaet::CROPlavaet(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROPlavaet::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
