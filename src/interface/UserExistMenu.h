#pragma once
// The notice that a profile name is taken. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CUserExistMenu : public CMenuWindow
{
public:
    CUserExistMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserExistMenu* mUserExistMenu;
