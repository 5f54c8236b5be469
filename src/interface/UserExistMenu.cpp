#include "src/interface/UserExistMenu.h"

CUserExistMenu* mUserExistMenu = nullptr;

CUserExistMenu::CUserExistMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserExistMenu"));
}
