#include "src/objects/AnimObject3D.h"

#include "engine/base/Result.h"

CAnimObject3D::CAnimObject3D(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CAnimObject3D::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CAnimObject3D::PlayDefault() {}

void CAnimObject3D::PlayOnce() {}

void CAnimObject3D::PlayLoop() {}

void CAnimObject3D::PlayBlend() {}

void CAnimObject3D::PlayBlendLoop() {}
