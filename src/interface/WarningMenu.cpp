#include "src/interface/WarningMenu.h"

CWarningMenu* mWarningMenu = nullptr;

CWarningMenu::CWarningMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
