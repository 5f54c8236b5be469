#include "src/interface/SaveOptionsMenu.h"

CSaveOptionsMenu* mSaveOptionsMenu = nullptr;

CSaveOptionsMenu::CSaveOptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CSaveOptionsMenu"));
}
