#include "src/objects/ROBliki.h"

CROBliki::CROBliki(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROBliki::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
