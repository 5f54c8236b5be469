#include "src/objects/ROAnimTextureLoop.h"

CROAnimTextureLoop::CROAnimTextureLoop(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROAnimTextureLoop::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
