#pragma once
// The difficulty choice before a new game. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CSelectDifficultyMenu : public CMenuWindow
{
public:
    CSelectDifficultyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CSelectDifficultyMenu* mSelectDifficultyMenu;
