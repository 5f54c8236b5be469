#include "src/interface/UserNameMenu.h"

CUserNameMenu* mUserNameMenu = nullptr;

CUserNameMenu::CUserNameMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
