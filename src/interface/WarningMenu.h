#pragma once
// Confirms switching from one story to the other. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CWarningMenu : public CFormStandIn
{
public:
    CWarningMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CWarningMenu* mWarningMenu;
