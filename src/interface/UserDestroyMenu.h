#pragma once
// The notice about a damaged profile file. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CUserDestroyMenu : public CMenuWindow
{
public:
    CUserDestroyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserDestroyMenu* mUserDestroyMenu;
