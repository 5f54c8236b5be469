#pragma once
// The credits. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CCreditsMenu : public CMenuWindow
{
public:
    CCreditsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    // Opens on the first page.
    void Open();
};

extern CCreditsMenu* mCreditsMenu;
