#include "src/interface/WinMenu.h"

CWinMenu* mWinMenu = nullptr;

CWinMenu::CWinMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
