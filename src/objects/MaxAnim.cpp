#include "src/objects/MaxAnim.h"

#include "engine/base/Result.h"

CMaxAnim::CMaxAnim(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CMaxAnim::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CMaxAnim::SetTarget(qelgame::CBaseGeometryObject*) {}

void CMaxAnim::Play(int) {}

void CMaxAnim::StopAnimation() {}

void CMaxAnim::RenderTruncateTexture() {}
