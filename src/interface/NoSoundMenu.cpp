#include "src/interface/NoSoundMenu.h"

CNoSoundMenu* mNoSoundMenu = nullptr;

CNoSoundMenu::CNoSoundMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
