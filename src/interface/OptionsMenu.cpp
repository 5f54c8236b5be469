#include "src/interface/OptionsMenu.h"

COptionsMenu* mOptionsMenu = nullptr;

COptionsMenu::COptionsMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}

void COptionsMenu::Open(int)
{
    Show();
}
