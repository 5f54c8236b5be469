#pragma once
// The notice that windowed mode is impossible (optional). A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CBadWindowModeMenu : public CMenuWindow
{
public:
    CBadWindowModeMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CBadWindowModeMenu* mBadWindowModeMenu;
