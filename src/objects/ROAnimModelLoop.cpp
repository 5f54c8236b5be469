#include "src/objects/ROAnimModelLoop.h"

CROAnimModelLoop::CROAnimModelLoop(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROAnimModelLoop::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CROAnimModelLoop::GetModelNames(std::vector<std::wstring>&) const {}

void CROAnimModelLoop::Play(int) {}
