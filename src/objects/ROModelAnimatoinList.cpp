#include "src/objects/ROModelAnimatoinList.h"

#include "engine/base/Result.h"

CROModelAnimatoinList::CROModelAnimatoinList(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROModelAnimatoinList::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CROModelAnimatoinList::PlayClick() {}
