#pragma once
// The notice that no more players can be created; OK (or Escape) goes back to the list.

#include "src/interface/MenuWindow.h"

class CUserNameMenuMnogo : public CMenuWindow
{
public:
    CUserNameMenuMnogo(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserNameMenuMnogo* mUserNameMenuMnogo;
