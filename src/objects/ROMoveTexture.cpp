#include "src/objects/ROMoveTexture.h"

CROMoveTexture::CROMoveTexture(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CROMoveTexture::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CROMoveTexture::Play(int) {}
