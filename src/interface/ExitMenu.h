#pragma once
// The quit confirmation. A stand-in until the interface is built: its form, and the yes and no
// commands, which close it asking for the quit or for the state it was opened in.

#include "src/interface/MenuWindow.h"

class CExitMenu : public CMenuWindow
{
public:
    CExitMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CExitMenu* mExitMenu;
