/*
 * Defines a window that adds nothing to what CMenuWindow does.
 */
#include "src/interface/WallpaperMenu.h"

CWallpaperMenu* mWallpaperMenu = nullptr;

CWallpaperMenu::CWallpaperMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}
