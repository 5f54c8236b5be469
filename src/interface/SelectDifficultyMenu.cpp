#include "src/interface/SelectDifficultyMenu.h"

CSelectDifficultyMenu* mSelectDifficultyMenu = nullptr;

CSelectDifficultyMenu::CSelectDifficultyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CFormStandIn(core, parent)
{
}
