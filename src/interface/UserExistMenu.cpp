#include "src/interface/UserExistMenu.h"

CUserExistMenu* mUserExistMenu = nullptr;

CUserExistMenu::CUserExistMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
