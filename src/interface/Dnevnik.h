#pragma once
// The diary. A stand-in until the interface is built: it
// checks its form file and opens and closes on request.

#include "src/interface/MenuWindow.h"

class CBaseEpisod;

class CDnevnik : public CMenuWindow
{
public:
    CDnevnik(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    // The overlay contract: opening and closing fades, the open window's update. Stand-in: each fade
    // ends at once and the window asks to close at its first update (the window's own issue fills them).
    void Open(CBaseEpisod* episode);
    int Close() override;
    int Fade(float dt);
    int Update(float dt, qelgame::CMouseCursor* cursor) override;

    // How far the window has faded in (0 closed, 1 open); the panel's buttons follow it. Stand-in: 1
    // from the opening to the closing.
    float mFadeValue = 0.0f;
};

extern CDnevnik* mDnevnik;
