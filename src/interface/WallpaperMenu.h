#pragma once
// The notice that a wallpaper was set. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CWallpaperMenu : public CMenuWindow
{
public:
    CWallpaperMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CWallpaperMenu* mWallpaperMenu;
