#include "src/interface/Dnevnik.h"

CDnevnik* mDnevnik = nullptr;

CDnevnik::CDnevnik(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}

void CDnevnik::Open(CBaseEpisod*)
{
    SetVisible(1);
    mFadeValue = 1.0f;
}

int CDnevnik::Close()
{
    SetVisible(0);
    mFadeValue = 0.0f;
    return 1;
}

int CDnevnik::Fade(float)
{
    return 1;
}

int CDnevnik::Update(float dt, qelgame::CMouseCursor* cursor)
{
    CMenuWindow::Update(dt, cursor);
    return 1;
}
