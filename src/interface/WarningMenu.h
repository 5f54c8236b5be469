#pragma once
// Confirms switching from one story to the other. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CWarningMenu : public CMenuWindow
{
public:
    CWarningMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CWarningMenu* mWarningMenu;
