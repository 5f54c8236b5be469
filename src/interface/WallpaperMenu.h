#pragma once
// The notice that a wallpaper was set: a plain form, loaded and kept hidden (the extras report through
// the message window).

#include "src/interface/MenuWindow.h"

class CWallpaperMenu : public CMenuWindow
{
public:
    CWallpaperMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CWallpaperMenu* mWallpaperMenu;
