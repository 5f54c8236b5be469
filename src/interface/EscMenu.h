#pragma once
// The pause menu. A stand-in until the interface is built: its form, and the continue command, which
// closes it back into the game.

#include "src/interface/MenuWindow.h"

class CEscMenu : public CMenuWindow
{
public:
    CEscMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    // Clears the form state and puts the menu back at its place with its animation idle.
    void ResetPosition();
};

extern CEscMenu* mEscMenu;
