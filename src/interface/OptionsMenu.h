#pragma once
// The options screen: volumes, display mode, wide screen, cursor, credits. A stand-in until the interface is
// built: it checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class COptionsMenu : public CFormStandIn
{
public:
    COptionsMenu(qelgame::CGameCore* core, CFormStandIn* parent);
    // fromPauseMenu 1 places the screen for the pause menu, 0 for the main menu.
    void Open(int fromPauseMenu);
};

extern COptionsMenu* mOptionsMenu;
