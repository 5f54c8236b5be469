#include "src/objects/ROOtragenie.h"

CROOtragenie::CROOtragenie(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROOtragenie::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
