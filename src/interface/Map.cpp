#include "src/interface/Map.h"

CMap* mMap = nullptr;

CMap::CMap(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent) {}

void CMap::Open(CBaseEpisod*)
{
    SetVisible(1);
}

void CMap::Close()
{
    SetVisible(0);
}

int CMap::Fade(float)
{
    return 1;
}

int CMap::Update(float dt, qelgame::CMouseCursor* cursor)
{
    CFormStandIn::Update(dt, cursor);
    return 1;
}
