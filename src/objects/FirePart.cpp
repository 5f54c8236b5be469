#include "src/objects/FirePart.h"

#include "engine/base/Result.h"

CFirePart::CFirePart(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CFirePart::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
