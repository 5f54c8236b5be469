#include "src/interface/WarningMenu.h"

CWarningMenu* mWarningMenu = nullptr;

CWarningMenu::CWarningMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CWarningMenu"));
}
