#include "src/interface/GameMsgWnd.h"

CGameMsgWnd* mGameMsgWnd = nullptr;

CGameMsgWnd::CGameMsgWnd(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
