#pragma once
// The new-profile name dialog. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CUserNameMenu : public CFormStandIn
{
public:
    CUserNameMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserNameMenu* mUserNameMenu;
