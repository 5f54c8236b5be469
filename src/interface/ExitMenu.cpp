#include "src/interface/ExitMenu.h"

#include "src/shell/GameState.h"

CExitMenu* mExitMenu = nullptr;

namespace
{
void CloseWith(int state)
{
    mStateAfterClose = state;
    if (mExitMenu)
        mExitMenu->Close();
}

void ExitBCYes()
{
    CloseWith(GS_QUIT);
}

void ExitBCNo()
{
    CloseWith(mGameState);
}
} // namespace

CExitMenu::CExitMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent)
{
    RegisterFormCommand(L"ExitBCYes", &ExitBCYes);
    RegisterFormCommand(L"ExitBCNo", &ExitBCNo);
}

void CExitMenu::Close()
{
    mExitMenuShown = 0;
    CFormStandIn::Close();
}
