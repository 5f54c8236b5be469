#include "src/objects/ROAnimTextureLoop.h"

#include "engine/base/Result.h"

CROAnimTextureLoop::CROAnimTextureLoop(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROAnimTextureLoop::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
