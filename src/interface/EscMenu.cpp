#include "src/interface/EscMenu.h"

#include "src/shell/GameState.h"

CEscMenu* mEscMenu = nullptr;

namespace
{
void CloseWith(int state)
{
    mStateAfterClose = state;
    if (mEscMenu)
        mEscMenu->Close();
}

void EscBCContinue()
{
    CloseWith(GS_CONTINUE_GAME);
}

void EscBCOptions()
{
    mReturnState = GS_PAUSE;
    CloseWith(GS_OPTIONS);
}

void EscBCExit()
{
    CloseWith(GS_LEAVE_GAME);
}
} // namespace

CEscMenu::CEscMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CEscMenu"));
    AddCommand(L"EscBCContinue", &EscBCContinue);
    AddCommand(L"EscBCOptions", &EscBCOptions);
    AddCommand(L"EscBCExit", &EscBCExit);
    SetCancelCommand(&EscBCContinue, true);
}

int CEscMenu::ResetPosition()
{
    ClearState();
    // An opening still under way ends at once (a closing has always ended before the options opened).
    if (GetTransitionState() == 1)
        Animate(1.0f);
    // The closing towards the options left it faded, shrunk and hidden.
    SetVisible(1);
    SetAlpha(1.0f);
    SetScaleX(1.0f);
    SetScaleZ(1.0f);
    SetPosition3D(kRestPosition);
    return 1;
}
