#include "src/interface/UserDeleteMenu.h"

CUserDeleteMenu* mUserDeleteMenu = nullptr;

CUserDeleteMenu::CUserDeleteMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent)
{
}
