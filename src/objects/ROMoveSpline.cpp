#include "src/objects/ROMoveSpline.h"

#include "engine/base/Result.h"

CROMoveSpline::CROMoveSpline(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROMoveSpline::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CROMoveSpline::GetModelNames(std::vector<std::wstring>&) const {}

void CROMoveSpline::SetTarget(qelgame::CBaseGeometryObject*) {}

void CROMoveSpline::Play(int) {}
