#include "src/objects/ROListopad.h"

CROListopad::CROListopad(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROListopad::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
