#include "src/objects/AnimTexture3D.h"

CAnimTexture3D::CAnimTexture3D(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CAnimTexture3D::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}
