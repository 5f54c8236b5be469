#include "src/interface/Map.h"

CMap* mMap = nullptr;

CMap::CMap(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}

void CMap::Open(CBaseEpisod*)
{
    SetVisible(1);
}

int CMap::Close()
{
    SetVisible(0);
    return 1;
}

int CMap::Fade(float)
{
    return 1;
}

int CMap::Update(float dt, qelgame::CMouseCursor* cursor)
{
    CMenuWindow::Update(dt, cursor);
    return 1;
}
