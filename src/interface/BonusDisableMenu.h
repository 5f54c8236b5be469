#pragma once
// The notice that the bonus chapter is locked. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CBonusDisableMenu : public CMenuWindow
{
public:
    CBonusDisableMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CBonusDisableMenu* mBonusDisableMenu;
