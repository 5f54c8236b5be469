#pragma once
// The end-of-story window. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CWinMenu : public CFormStandIn
{
public:
    CWinMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CWinMenu* mWinMenu;
