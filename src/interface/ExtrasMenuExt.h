#pragma once
// The extras: wallpapers, concept art, clips, music, mini-game replays. A stand-in until the interface is
// built: it checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CExtrasMenuExt : public CMenuWindow
{
public:
    CExtrasMenuExt(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    int Show(int) { return CMenuWindow::Show(); }
};

extern CExtrasMenuExt* mExtrasMenuExt;
