#include "src/objects/AnimTexture3D.h"

#include "engine/base/Result.h"

CAnimTexture3D::CAnimTexture3D(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CAnimTexture3D::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}
