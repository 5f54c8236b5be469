#include "src/interface/UserNameMenuMnogo.h"

CUserNameMenuMnogo* mUserNameMenuMnogo = nullptr;

CUserNameMenuMnogo::CUserNameMenuMnogo(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
