#pragma once
// A general message window. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CGameMsgWnd : public CFormStandIn
{
public:
    CGameMsgWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CGameMsgWnd* mGameMsgWnd;
