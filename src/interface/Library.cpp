#include "src/interface/Library.h"

CLibrary* mLibrary = nullptr;

CLibrary::CLibrary(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}

void CLibrary::Open(CBaseEpisod*)
{
    SetVisible(1);
    mFadeValue = 1.0f;
}

int CLibrary::Close()
{
    SetVisible(0);
    mFadeValue = 0.0f;
    return 1;
}

int CLibrary::Fade(float)
{
    return 1;
}

int CLibrary::Update(float dt, qelgame::CMouseCursor* cursor)
{
    CMenuWindow::Update(dt, cursor);
    return 1;
}
