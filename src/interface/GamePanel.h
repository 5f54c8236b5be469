#pragma once
// The in-game panel: inventory, hidden-object lists, hint and skip, dialog mode. A stand-in until the
// interface is built: it checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CGamePanel : public CFormStandIn
{
public:
    explicit CGamePanel(qelgame::CGameCore* core);
};

extern CGamePanel* mGamePanel;
