/*
 * Sets up the notice as a CNoticeMenu named "CBadWindowModeMenu"; its global pointer starts null.
 */
#include "src/interface/BadWindowModeMenu.h"

CBadWindowModeMenu* mBadWindowModeMenu = nullptr;

CBadWindowModeMenu::CBadWindowModeMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CNoticeMenu(core, parent, L"CBadWindowModeMenu")
{
}
