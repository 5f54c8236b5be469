#include "src/interface/UserNameMenu.h"

CUserNameMenu* mUserNameMenu = nullptr;

CUserNameMenu::CUserNameMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserNameMenu"));
}
