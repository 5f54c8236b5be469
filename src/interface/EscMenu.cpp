#include "src/interface/EscMenu.h"

#include "src/shell/GameState.h"

CEscMenu* mEscMenu = nullptr;

namespace
{
void EscBCContinue()
{
    mStateAfterClose = GS_CONTINUE_GAME;
    if (mEscMenu)
        mEscMenu->Close();
}
} // namespace

CEscMenu::CEscMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CEscMenu"));
    AddCommand(L"EscBCContinue", &EscBCContinue);
    SetCancelCommand(&EscBCContinue, true);
}

void CEscMenu::ResetPosition()
{
    ClearState();
}
