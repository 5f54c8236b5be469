#include "src/interface/MainMenu.h"

#include "engine/gui/GUILabel.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/GameState.h"

CMainMenu* mMainMenu = nullptr;

namespace
{
void MainBCOptions()
{
    mReturnState = GS_MAIN_MENU;
    mNewGameState = GS_OPTIONS;
}

void MainBCExit()
{
    if (mMainMenu)
        mMainMenu->ResetState();
    mExitRequest = 2;
}
} // namespace

CMainMenu::CMainMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent)
{
    RegisterFormCommand(L"MainBCOptions", &MainBCOptions);
    RegisterFormCommand(L"MainBCExit", &MainBCExit);
}

void CMainMenu::ResetStartScreen() {}

int CMainMenu::UpdateStartScreen(float, qelgame::CMouseCursor*)
{
    return 0; // no intro yet
}

void CMainMenu::ResetState()
{
    ClearState();
}

void CMainMenu::UpdatePlayerName()
{
    if (auto* name = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"NameUser")))
        name->SetText(mCurrentProfile.Name);
}
