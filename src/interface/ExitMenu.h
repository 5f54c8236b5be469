#pragma once
// The quit confirmation. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CExitMenu : public CFormStandIn
{
public:
    CExitMenu(qelgame::CGameCore* core, CFormStandIn* parent);
    void Close() override;
};

extern CExitMenu* mExitMenu;
