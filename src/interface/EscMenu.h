#pragma once
// The pause menu. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CEscMenu : public CFormStandIn
{
public:
    CEscMenu(qelgame::CGameCore* core, CFormStandIn* parent);
    // Clears the form state and puts the menu back at its place with its animation idle.
    void ResetPosition();
};

extern CEscMenu* mEscMenu;
