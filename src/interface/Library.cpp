#include "src/interface/Library.h"

CLibrary* mLibrary = nullptr;

CLibrary::CLibrary(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent) {}

void CLibrary::Open(CBaseEpisod*)
{
    SetVisible(1);
}

void CLibrary::Close()
{
    SetVisible(0);
}

int CLibrary::Fade(float)
{
    return 1;
}

int CLibrary::Update(float dt, qelgame::CMouseCursor* cursor)
{
    CFormStandIn::Update(dt, cursor);
    return 1;
}
