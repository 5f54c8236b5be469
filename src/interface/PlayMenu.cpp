#include "src/interface/PlayMenu.h"

CPlayMenu* mPlayMenu = nullptr;

CPlayMenu::CPlayMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CFormStandIn(core, parent)
{
}
