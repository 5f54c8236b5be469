#include "src/objects/ROMoveTexture.h"

#include "engine/base/Result.h"

CROMoveTexture::CROMoveTexture(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROMoveTexture::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CROMoveTexture::Play(int) {}
