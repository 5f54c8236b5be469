#pragma once
// The notice that windowed mode is impossible (optional). A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/FormStandIn.h"

class CBadWindowModeMenu : public CFormStandIn
{
public:
    CBadWindowModeMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CBadWindowModeMenu* mBadWindowModeMenu;
