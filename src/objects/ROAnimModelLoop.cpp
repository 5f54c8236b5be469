#include "src/objects/ROAnimModelLoop.h"

#include "engine/base/Result.h"

CROAnimModelLoop::CROAnimModelLoop(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROAnimModelLoop::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CROAnimModelLoop::GetModelNames(std::vector<std::wstring>&) const {}

void CROAnimModelLoop::Play(int) {}
