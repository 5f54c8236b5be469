/*
 * Leaves all behaviour to CMenuWindow and defines the global pointer, initially null.
 */
#include "src/interface/BonusDisableMenu.h"

CBonusDisableMenu* mBonusDisableMenu = nullptr;

CBonusDisableMenu::CBonusDisableMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}
