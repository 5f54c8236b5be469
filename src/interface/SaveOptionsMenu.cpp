#include "src/interface/SaveOptionsMenu.h"

CSaveOptionsMenu* mSaveOptionsMenu = nullptr;

CSaveOptionsMenu::CSaveOptionsMenu(qelgame::CGameCore* core, CFormStandIn* parent)
    : CFormStandIn(core, parent)
{
}
