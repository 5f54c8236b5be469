#include "src/objects/Derevo.h"

CDerevo::CDerevo(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CDerevo::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CDerevo::GetModelNames(std::vector<std::wstring>&) const {}
