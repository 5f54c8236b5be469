#include "src/interface/UserDeleteMenu.h"

CUserDeleteMenu* mUserDeleteMenu = nullptr;

CUserDeleteMenu::CUserDeleteMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserDeleteMenu"));
}
