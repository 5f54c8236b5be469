#include "src/interface/NoSoundMenu.h"

CNoSoundMenu* mNoSoundMenu = nullptr;

CNoSoundMenu::CNoSoundMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CNoSoundMenu"));
}
