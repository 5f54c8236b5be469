#include "src/interface/BonusDisableMenu.h"

CBonusDisableMenu* mBonusDisableMenu = nullptr;

CBonusDisableMenu::CBonusDisableMenu(qelgame::CGameCore* core, CFormStandIn* parent)
    : CFormStandIn(core, parent)
{
}
