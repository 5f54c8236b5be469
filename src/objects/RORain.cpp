#include "src/objects/RORain.h"

#include "engine/base/Result.h"

CRORain::CRORain(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CRORain::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
