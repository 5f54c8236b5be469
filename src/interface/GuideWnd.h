#pragma once
// The strategy-guide window over the game. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CGuideWnd : public CMenuWindow
{
public:
    CGuideWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    void Open(int flag);
};

extern CGuideWnd* mGuideWnd;
