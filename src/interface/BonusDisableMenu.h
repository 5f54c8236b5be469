#pragma once
// The notice that the bonus chapter is locked. Nothing opens it yet: it is loaded and stays hidden.

#include "src/interface/MenuWindow.h"

class CBonusDisableMenu : public CMenuWindow
{
public:
    CBonusDisableMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CBonusDisableMenu* mBonusDisableMenu;
