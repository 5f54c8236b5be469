#pragma once
// The options screen: volumes, display mode, wide screen, cursor, credits. A stand-in until the
// interface is built: its form, and the cancel command, which returns where the screen was opened
// from.

#include "src/interface/MenuWindow.h"

class COptionsMenu : public CMenuWindow
{
public:
    COptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    // fromPauseMenu 1 places the screen for the pause menu, 0 for the main menu.
    void Open(int fromPauseMenu);
};

extern COptionsMenu* mOptionsMenu;
