#include "src/objects/AnimObject3D.h"

CAnimObject3D::CAnimObject3D(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CAnimObject3D::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CAnimObject3D::PlayDefault() {}

void CAnimObject3D::PlayOnce() {}

void CAnimObject3D::PlayLoop() {}

void CAnimObject3D::PlayBlend() {}

void CAnimObject3D::PlayBlendLoop() {}
