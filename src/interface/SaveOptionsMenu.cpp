#include "src/interface/SaveOptionsMenu.h"

CSaveOptionsMenu* mSaveOptionsMenu = nullptr;

CSaveOptionsMenu::CSaveOptionsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
