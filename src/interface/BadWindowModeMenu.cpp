#include "src/interface/BadWindowModeMenu.h"

CBadWindowModeMenu* mBadWindowModeMenu = nullptr;

CBadWindowModeMenu::CBadWindowModeMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CBadWindowModeMenu"));
}
