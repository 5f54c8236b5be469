#include "src/objects/ROLuchi.h"

#include "engine/base/Result.h"

CROLuchi::CROLuchi(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROLuchi::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
