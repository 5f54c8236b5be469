#pragma once
// The profile list dialog. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CUserMenu : public CMenuWindow
{
public:
    CUserMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserMenu* mUserMenu;
