#include "src/interface/UserExistMenu.h"

CUserExistMenu* mUserExistMenu = nullptr;

CUserExistMenu::CUserExistMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
