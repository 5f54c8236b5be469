#include "src/interface/OptionsMenu.h"

#include "src/shell/GameState.h"

COptionsMenu* mOptionsMenu = nullptr;

namespace
{
void OptionsBCCancel()
{
    mStateAfterClose = mReturnState;
    if (mOptionsMenu)
        mOptionsMenu->Close();
}
} // namespace

COptionsMenu::COptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"COptionsMenu"));
    AddCommand(L"OptionsBCCancel", &OptionsBCCancel);
    SetCancelCommand(&OptionsBCCancel);
}

void COptionsMenu::Open(int fromPauseMenu)
{
    // The pause menu's options come down from above and shrink less when they close.
    SetTransition(FindWindowTransition(fromPauseMenu ? L"COptionsMenuPause" : L"COptionsMenu"));
    Show();
}
