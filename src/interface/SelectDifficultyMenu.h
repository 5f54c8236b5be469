#pragma once
// The difficulty choice before a new game. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CSelectDifficultyMenu : public CFormStandIn
{
public:
    CSelectDifficultyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CSelectDifficultyMenu* mSelectDifficultyMenu;
