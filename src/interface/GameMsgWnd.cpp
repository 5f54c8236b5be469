#include "src/interface/GameMsgWnd.h"

CGameMsgWnd* mGameMsgWnd = nullptr;

CGameMsgWnd::CGameMsgWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
