#include "src/objects/MolniiElektr.h"

#include "engine/base/Result.h"

CMolniiElektr::CMolniiElektr(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CMolniiElektr::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CMolniiElektr::GetModelNames(std::vector<std::wstring>&) const {}
