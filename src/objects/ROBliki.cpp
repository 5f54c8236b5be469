#include "src/objects/ROBliki.h"

#include "engine/base/Result.h"

CROBliki::CROBliki(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROBliki::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
