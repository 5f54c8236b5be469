#pragma once
// The end-of-story window. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CWinMenu : public CMenuWindow
{
public:
    CWinMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CWinMenu* mWinMenu;
