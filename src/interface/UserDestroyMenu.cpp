#include "src/interface/UserDestroyMenu.h"

CUserDestroyMenu* mUserDestroyMenu = nullptr;

CUserDestroyMenu::CUserDestroyMenu(qelgame::CGameCore* core, CFormStandIn* parent)
    : CFormStandIn(core, parent)
{
}
