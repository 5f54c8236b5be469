#pragma once
// The notice that no sound device is available; the main menu opens it at its first show.

#include "src/interface/NoticeMenu.h"

class CNoSoundMenu : public CNoticeMenu
{
public:
    CNoSoundMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
};

extern CNoSoundMenu* mNoSoundMenu;
