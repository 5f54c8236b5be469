#include "src/objects/Derevo.h"

#include "engine/base/Result.h"

CDerevo::CDerevo(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CDerevo::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CDerevo::GetModelNames(std::vector<std::wstring>&) const {}
