#include "src/interface/HintMenu.h"

CHintMenu* mHintMenu = nullptr;
CHintMenu* mHintMenu2 = nullptr;
CHintMenu* mHintMenu3 = nullptr;

CHintMenu::CHintMenu(qelgame::CGameCore* core) : CFormStandIn(core, nullptr) {}

bool CHintMenu::Load(const wchar_t* path)
{
    return CFormStandIn::Load(path, 0, nullptr) >= 0;
}

int CHintMenu::Select(const wchar_t*)
{
    return 0;
}
