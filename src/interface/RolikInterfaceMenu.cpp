#include "src/interface/RolikInterfaceMenu.h"

CRolikInterfaceMenu* mRolikInterfaceMenu = nullptr;

CRolikInterfaceMenu::CRolikInterfaceMenu(qelgame::CGameCore* core, CFormStandIn* parent)
    : CFormStandIn(core, parent)
{
}
