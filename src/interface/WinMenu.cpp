#include "src/interface/WinMenu.h"

CWinMenu* mWinMenu = nullptr;

CWinMenu::CWinMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CWinMenu"));
}
