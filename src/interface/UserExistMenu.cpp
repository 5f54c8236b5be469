/*
 * Closes the name-taken notice and requests the player list as the next state; the button and the
 * cancel command share one handler.
 */
#include "src/interface/UserExistMenu.h"

#include "src/shell/GameState.h"

CUserExistMenu* mUserExistMenu = nullptr;

namespace
{
void UserEBCOk()
{
    mStateAfterClose = GS_USER_MENU;
    if (mUserExistMenu)
        mUserExistMenu->Close();
}
} // namespace

CUserExistMenu::CUserExistMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CUserExistMenu"));
    AddCommand(L"UserEBCOk", &UserEBCOk);
    SetCancelCommand(&UserEBCOk);
}
