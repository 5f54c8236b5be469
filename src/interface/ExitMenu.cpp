/*
 * Turns the two answers of the quit question into a next state, written to mStateAfterClose before
 * the window is asked to close, even when mExitMenu is null.
 */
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

CExitMenu::CExitMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CExitMenu"));
    AddCommand(L"ExitBCYes", &ExitBCYes);
    AddCommand(L"ExitBCNo", &ExitBCNo);
    SetCancelCommand(&ExitBCNo);
}
