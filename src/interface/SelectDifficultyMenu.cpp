#include "src/interface/SelectDifficultyMenu.h"

CSelectDifficultyMenu* mSelectDifficultyMenu = nullptr;

CSelectDifficultyMenu::CSelectDifficultyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CSelectDifficultyMenu"));
}
