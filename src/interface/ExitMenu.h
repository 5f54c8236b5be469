#pragma once
// The quit confirmation the shell opens over the main menu or the game: yes quits, no (also Escape,
// tested after the form's buttons) hands back the state it was opened in. Modal, with a dimmer.

#include "src/interface/MenuWindow.h"

class CExitMenu : public CMenuWindow
{
public:
    CExitMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CExitMenu* mExitMenu;
