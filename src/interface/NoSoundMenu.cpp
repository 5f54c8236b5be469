/*
 * Ties the notice to its row; CNoticeMenu does the rest.
 */
#include "src/interface/NoSoundMenu.h"

CNoSoundMenu* mNoSoundMenu = nullptr;

CNoSoundMenu::CNoSoundMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CNoticeMenu(core, parent, L"CNoSoundMenu")
{
}
