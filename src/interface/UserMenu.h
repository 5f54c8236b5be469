#pragma once
// The list of players (game state 5): take one, create one, delete one. Whatever way it is left, a
// listed player is current afterwards, or the name entry follows when no player remains. Escape
// cancels, Enter takes the selected player.

#include "src/interface/MenuWindow.h"

namespace qelgame
{
class CGUIListBox;
}

class CUserMenu : public CMenuWindow
{
public:
    CUserMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Fills the list, then opens.
    int Show() override;
    // Lists every player and selects the current one; without a match the first player becomes
    // current (written to game.ini, greeted by the main menu).
    virtual void FillList();

    qelgame::CGUIListBox* GetList() const { return mList; }

private:
    qelgame::CGUIListBox* mList = nullptr;
};

extern CUserMenu* mUserMenu;
