#include "src/interface/SelectDifficultyMenu.h"

CSelectDifficultyMenu* mSelectDifficultyMenu = nullptr;

CSelectDifficultyMenu::CSelectDifficultyMenu(qelgame::CGameCore* core, CFormStandIn* parent)
    : CFormStandIn(core, parent)
{
}
