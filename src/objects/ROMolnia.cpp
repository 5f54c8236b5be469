#include "src/objects/ROMolnia.h"

#include "engine/base/Result.h"

CROMolnia::CROMolnia(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROMolnia::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CROMolnia::GetModelNames(std::vector<std::wstring>&) const {}
