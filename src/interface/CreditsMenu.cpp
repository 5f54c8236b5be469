#include "src/interface/CreditsMenu.h"

CCreditsMenu* mCreditsMenu = nullptr;

CCreditsMenu::CCreditsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}

void CCreditsMenu::Open()
{
    Show();
}
