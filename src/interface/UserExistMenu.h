#pragma once
// The notice that a new player's name is taken; OK (or Escape) goes back to the list.

#include "src/interface/MenuWindow.h"

class CUserExistMenu : public CMenuWindow
{
public:
    CUserExistMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserExistMenu* mUserExistMenu;
