#include "src/interface/UserMenu.h"

CUserMenu* mUserMenu = nullptr;

CUserMenu::CUserMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserMenu"));
}
