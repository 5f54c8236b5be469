#include "src/interface/UserNameMenuMnogo.h"

CUserNameMenuMnogo* mUserNameMenuMnogo = nullptr;

CUserNameMenuMnogo::CUserNameMenuMnogo(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserNameMenuMnogo"));
}
