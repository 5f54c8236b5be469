#pragma once
// The choice of a casual or an expert game, asked once per profile by the first level. Modal, with a
// dimmer; there is no way out but a choice (Escape does nothing). The choice sets the profile's
// difficulty and tutorial hints and the panel's recharge times; the closing only hides the window
// (play goes on behind it).

#include "src/interface/MenuWindow.h"

class CSelectDifficultyMenu : public CMenuWindow
{
public:
    CSelectDifficultyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    // Nothing while hidden; else the dimmer, then the form.
    int Render() override;
};

extern CSelectDifficultyMenu* mSelectDifficultyMenu;
