#include "src/interface/UserMenu.h"

CUserMenu* mUserMenu = nullptr;

CUserMenu::CUserMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent)
{
}
