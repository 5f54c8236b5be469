#pragma once
// The delete-profile confirmation. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CUserDeleteMenu : public CFormStandIn
{
public:
    CUserDeleteMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserDeleteMenu* mUserDeleteMenu;
