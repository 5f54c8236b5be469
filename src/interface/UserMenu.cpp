#include "src/interface/UserMenu.h"

CUserMenu* mUserMenu = nullptr;

CUserMenu::CUserMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
