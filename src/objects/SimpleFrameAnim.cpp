#include "src/objects/SimpleFrameAnim.h"

#include "engine/base/Result.h"

CSimpleFrameAnim::CSimpleFrameAnim(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CSimpleFrameAnim::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    // Nothing to load yet: the scene leaves the entry without this object.
    return E_FAIL;
}

void CSimpleFrameAnim::GetModelNames(std::vector<std::wstring>&) const {}

void CSimpleFrameAnim::Play() {}

void CSimpleFrameAnim::PlayBack() {}

void CSimpleFrameAnim::PlayLoop() {}

void CSimpleFrameAnim::PlayLoopUpDown() {}

void CSimpleFrameAnim::PlayFromCurrent() {}

void CSimpleFrameAnim::PlayLoopFromCurrent() {}

void CSimpleFrameAnim::StopAt(int) {}
