#include "src/objects/ROMoveSpline.h"

CROMoveSpline::CROMoveSpline(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROMoveSpline::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CROMoveSpline::GetModelNames(std::vector<std::wstring>&) const {}

void CROMoveSpline::SetTarget(qelgame::CBaseGeometryObject*) {}

void CROMoveSpline::Play(int) {}
