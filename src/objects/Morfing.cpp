#include "src/objects/Morfing.h"

#include "engine/base/Result.h"

CMorfing::CMorfing(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CMorfing::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CMorfing::GetModelNames(std::vector<std::wstring>&) const {}
