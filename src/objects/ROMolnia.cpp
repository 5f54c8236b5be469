#include "src/objects/ROMolnia.h"

CROMolnia::CROMolnia(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROMolnia::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CROMolnia::GetModelNames(std::vector<std::wstring>&) const {}
