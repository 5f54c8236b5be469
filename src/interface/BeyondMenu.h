#pragma once
// An in-game dialog that takes the frame's update while open. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CBeyondMenu : public CMenuWindow
{
public:
    CBeyondMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CBeyondMenu* mBeyondMenu;
