#include "src/interface/RolikInterfaceMenu.h"

CRolikInterfaceMenu* mRolikInterfaceMenu = nullptr;

CRolikInterfaceMenu::CRolikInterfaceMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}
