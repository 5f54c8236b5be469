#pragma once
// The notice that no sound device is present. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CNoSoundMenu : public CMenuWindow
{
public:
    CNoSoundMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CNoSoundMenu* mNoSoundMenu;
