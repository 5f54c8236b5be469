#include "src/interface/MainMenu.h"

CMainMenu* mMainMenu = nullptr;

CMainMenu::CMainMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}

void CMainMenu::ResetStartScreen() {}

int CMainMenu::UpdateStartScreen(float, qelgame::CMouseCursor*)
{
    return 0; // no intro yet
}

void CMainMenu::ResetState() {}

void CMainMenu::UpdatePlayerName() {}
