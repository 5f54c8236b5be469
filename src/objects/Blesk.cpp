#include "src/objects/Blesk.h"

#include "engine/base/Result.h"

CBlesk::CBlesk(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CBlesk::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
