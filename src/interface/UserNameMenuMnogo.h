#pragma once
// The notice that there are too many profiles. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CUserNameMenuMnogo : public CMenuWindow
{
public:
    CUserNameMenuMnogo(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CUserNameMenuMnogo* mUserNameMenuMnogo;
