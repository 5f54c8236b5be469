#pragma once
// The main menu: player name, start screen with its intro, play, options, profiles, extras and exit. A
// stand-in until the interface is built: its form, the player's name, and the options and exit
// commands.

#include "src/interface/FormStandIn.h"

namespace qelgame
{
class CMouseCursor;
}

class CMainMenu : public CFormStandIn
{
public:
    CMainMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    void ResetStartScreen();
    // Advances the start screen and its intro; 0 once the intro has ended.
    int UpdateStartScreen(float dt, qelgame::CMouseCursor* cursor);
    // Clears the form state (the exit command runs it before asking to quit).
    void ResetState();
    // Shows the current profile's name (label "NameUser").
    void UpdatePlayerName();
};

extern CMainMenu* mMainMenu;
