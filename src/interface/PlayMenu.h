#pragma once
// The play window: continue the main story or the bonus chapter. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CPlayMenu : public CMenuWindow
{
public:
    CPlayMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CPlayMenu* mPlayMenu;
