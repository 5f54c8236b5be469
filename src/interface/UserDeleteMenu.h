#pragma once
// The delete-profile confirmation. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CUserDeleteMenu : public CMenuWindow
{
public:
    CUserDeleteMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserDeleteMenu* mUserDeleteMenu;
