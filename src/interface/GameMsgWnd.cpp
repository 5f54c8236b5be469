#include "src/interface/GameMsgWnd.h"

CGameMsgWnd* mGameMsgWnd = nullptr;

CGameMsgWnd::CGameMsgWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CGameMsgWnd"));
}
