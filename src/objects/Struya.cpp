#include "src/objects/Struya.h"

#include "engine/base/Result.h"

CStruya::CStruya(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CStruya::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
