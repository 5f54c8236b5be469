#pragma once
// The quit confirmation. A stand-in until the interface is built: its form, and the yes and no
// commands, which close it asking for the quit or for the state it was opened in.

#include "src/interface/FormStandIn.h"

class CExitMenu : public CFormStandIn
{
public:
    CExitMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    void Close() override;
};

extern CExitMenu* mExitMenu;
