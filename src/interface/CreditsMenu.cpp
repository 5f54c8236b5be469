#include "src/interface/CreditsMenu.h"

CCreditsMenu* mCreditsMenu = nullptr;

CCreditsMenu::CCreditsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CCreditsMenu"));
}

void CCreditsMenu::Open()
{
    Show();
}
