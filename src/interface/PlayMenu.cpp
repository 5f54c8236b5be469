#include "src/interface/PlayMenu.h"

CPlayMenu* mPlayMenu = nullptr;

CPlayMenu::CPlayMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}
