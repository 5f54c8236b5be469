#include "src/objects/Morfing.h"

CMorfing::CMorfing(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CMorfing::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CMorfing::GetModelNames(std::vector<std::wstring>&) const {}
