#include "src/objects/ROModelAnimatoinList.h"

CROModelAnimatoinList::CROModelAnimatoinList(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROModelAnimatoinList::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CROModelAnimatoinList::PlayClick() {}
