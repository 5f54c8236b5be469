#include "src/interface/UserDestroyMenu.h"

CUserDestroyMenu* mUserDestroyMenu = nullptr;

CUserDestroyMenu::CUserDestroyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserDestroyMenu"));
}
