#pragma once
// The clip overlay: letterbox bars, subtitle, skip button. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CRolikInterfaceMenu : public CMenuWindow
{
public:
    CRolikInterfaceMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CRolikInterfaceMenu* mRolikInterfaceMenu;
