#pragma once
// A general message window. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CGameMsgWnd : public CMenuWindow
{
public:
    CGameMsgWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CGameMsgWnd* mGameMsgWnd;
