#include "src/interface/UserNameMenuMnogo.h"

CUserNameMenuMnogo* mUserNameMenuMnogo = nullptr;

CUserNameMenuMnogo::CUserNameMenuMnogo(qelgame::CGameCore* core, CFormStandIn* parent)
    : CFormStandIn(core, parent)
{
}
