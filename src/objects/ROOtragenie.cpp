#include "src/objects/ROOtragenie.h"

#include "engine/base/Result.h"

CROOtragenie::CROOtragenie(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROOtragenie::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
