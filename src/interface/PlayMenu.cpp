#include "src/interface/PlayMenu.h"

CPlayMenu* mPlayMenu = nullptr;

CPlayMenu::CPlayMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
