#include "src/objects/ROSimpleDerevo.h"

#include "engine/base/Result.h"

CROSimpleDerevo::CROSimpleDerevo(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROSimpleDerevo::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
