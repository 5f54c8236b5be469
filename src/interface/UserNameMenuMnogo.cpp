/*
 * Gives OK and cancel one shared handler, which asks for the user menu state and then closes the
 * window, if there is one; the constructor connects both.
 */
#include "src/interface/UserNameMenuMnogo.h"

#include "src/shell/GameState.h"

CUserNameMenuMnogo* mUserNameMenuMnogo = nullptr;

namespace
{
void UserNameMenuMnogoBCOk()
{
    mStateAfterClose = GS_USER_MENU;
    if (mUserNameMenuMnogo)
        mUserNameMenuMnogo->Close();
}
} // namespace

CUserNameMenuMnogo::CUserNameMenuMnogo(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserNameMenuMnogo"));
    AddCommand(L"UserNameMenuMnogoBCOk", &UserNameMenuMnogoBCOk);
    SetCancelCommand(&UserNameMenuMnogoBCOk);
}
