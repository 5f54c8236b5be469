#include "src/interface/ExitMenu.h"

#include "src/shell/GameState.h"

CExitMenu* mExitMenu = nullptr;

CExitMenu::CExitMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}

void CExitMenu::Close()
{
    mExitMenuShown = 0;
    CFormStandIn::Close();
}
