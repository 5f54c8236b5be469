#include "src/interface/UserNameMenu.h"

CUserNameMenu* mUserNameMenu = nullptr;

CUserNameMenu::CUserNameMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
