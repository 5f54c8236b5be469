#include "src/scenes/BaseRegion.h"

CBaseRegion::CBaseRegion(qelgame::CGameCore* core) : CBaseBack(core) {}

void CBaseRegion::UpdateScene(float, qelgame::CMouseCursor*) {}

bool CBaseRegion::IsModalMiniGame()
{
    return false;
}

void CBaseRegion::OnRegionStart() {}
