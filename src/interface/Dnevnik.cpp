#include "src/interface/Dnevnik.h"

CDnevnik* mDnevnik = nullptr;

CDnevnik::CDnevnik(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent) {}

void CDnevnik::Open(CBaseEpisod*)
{
    SetVisible(1);
}

void CDnevnik::Close()
{
    SetVisible(0);
}

int CDnevnik::Fade(float)
{
    return 1;
}

int CDnevnik::Update(float dt, qelgame::CMouseCursor* cursor)
{
    CFormStandIn::Update(dt, cursor);
    return 1;
}
