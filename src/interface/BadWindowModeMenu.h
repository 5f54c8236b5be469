#pragma once
// The notice that the screen is too small for a window; opened by the options and the shell's
// Alt+Enter, updated and drawn by the shell while visible.

#include "src/interface/NoticeMenu.h"

class CBadWindowModeMenu : public CNoticeMenu
{
public:
    CBadWindowModeMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CBadWindowModeMenu* mBadWindowModeMenu;
