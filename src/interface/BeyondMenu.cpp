/*
 * Adds only its own type and a global pointer, initially null, to CMenuWindow.
 */
#include "src/interface/BeyondMenu.h"

CBeyondMenu* mBeyondMenu = nullptr;

CBeyondMenu::CBeyondMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
}
