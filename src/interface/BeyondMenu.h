#pragma once
// An in-game notice of the dialog family. Nothing opens it yet: it is loaded and stays hidden; the
// shell updates and draws it in play while it is visible.

#include "src/interface/MenuWindow.h"

class CBeyondMenu : public CMenuWindow
{
public:
    CBeyondMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CBeyondMenu* mBeyondMenu;
