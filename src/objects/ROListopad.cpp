#include "src/objects/ROListopad.h"

#include "engine/base/Result.h"

CROListopad::CROListopad(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROListopad::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
