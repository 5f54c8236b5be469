#pragma once
// The new-profile name dialog. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CUserNameMenu : public CMenuWindow
{
public:
    CUserNameMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserNameMenu* mUserNameMenu;
