#include "src/objects/MaxAnim.h"

CMaxAnim::CMaxAnim(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CMaxAnim::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CMaxAnim::SetTarget(qelgame::CBaseGeometryObject*) {}

void CMaxAnim::Play(int) {}

void CMaxAnim::StopAnimation() {}

void CMaxAnim::RenderTruncateTexture() {}
