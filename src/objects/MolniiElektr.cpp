#include "src/objects/MolniiElektr.h"

CMolniiElektr::CMolniiElektr(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CMolniiElektr::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CMolniiElektr::GetModelNames(std::vector<std::wstring>&) const {}
