#include "src/interface/CreditsMenu.h"

CCreditsMenu* mCreditsMenu = nullptr;

CCreditsMenu::CCreditsMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}

void CCreditsMenu::Open()
{
    Show();
}
