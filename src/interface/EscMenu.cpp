#include "src/interface/EscMenu.h"

CEscMenu* mEscMenu = nullptr;

CEscMenu::CEscMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}

void CEscMenu::ResetPosition() {}
