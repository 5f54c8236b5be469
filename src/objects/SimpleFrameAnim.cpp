#include "src/objects/SimpleFrameAnim.h"

CSimpleFrameAnim::CSimpleFrameAnim(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

int CSimpleFrameAnim::Load(TiXmlElement*, const wchar_t*, int, void*)
{
    return 0;
}

void CSimpleFrameAnim::GetModelNames(std::vector<std::wstring>&) const {}

void CSimpleFrameAnim::Play() {}

void CSimpleFrameAnim::PlayBack() {}

void CSimpleFrameAnim::PlayLoop() {}

void CSimpleFrameAnim::PlayLoopUpDown() {}

void CSimpleFrameAnim::PlayFromCurrent() {}

void CSimpleFrameAnim::PlayLoopFromCurrent() {}

void CSimpleFrameAnim::StopAt(int) {}
