#include "src/interface/BadWindowModeMenu.h"

CBadWindowModeMenu* mBadWindowModeMenu = nullptr;

CBadWindowModeMenu::CBadWindowModeMenu(qelgame::CGameCore* core, CFormStandIn* parent)
    : CFormStandIn(core, parent)
{
}
