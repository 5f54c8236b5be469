#pragma once
// Asks whether to keep new display settings. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CSaveOptionsMenu : public CMenuWindow
{
public:
    CSaveOptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CSaveOptionsMenu* mSaveOptionsMenu;
