#include "src/interface/WallpaperMenu.h"

CWallpaperMenu* mWallpaperMenu = nullptr;

CWallpaperMenu::CWallpaperMenu(qelgame::CGameCore* core, CFormStandIn* parent) : CFormStandIn(core, parent) {}
