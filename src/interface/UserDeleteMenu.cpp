#include "src/interface/UserDeleteMenu.h"

CUserDeleteMenu* mUserDeleteMenu = nullptr;

CUserDeleteMenu::CUserDeleteMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
