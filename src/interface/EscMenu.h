#pragma once
// The pause menu (game state 10): continue, options (which come back here) or leave for the main
// menu. Escape at rest continues, tested before the form's buttons.

#include "src/interface/MenuWindow.h"

class CEscMenu : public CMenuWindow
{
public:
    CEscMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    // Puts the menu back on screen at rest without an animation (back from the options). 1.
    virtual int ResetPosition();
};

extern CEscMenu* mEscMenu;
