#include "src/interface/BeyondMenu.h"

CBeyondMenu* mBeyondMenu = nullptr;

CBeyondMenu::CBeyondMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
