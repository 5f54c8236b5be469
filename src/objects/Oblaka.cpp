#include "src/objects/Oblaka.h"

#include "engine/base/Result.h"

COblaka::COblaka(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int COblaka::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
