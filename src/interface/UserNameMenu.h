#pragma once
// The name of a new player (game states 6 from the list, 7 from the play button without a player, 28
// when no player remains). "BOk" is enabled only for a name that is not all blanks; the name is
// stored without its surrounding blanks. Escape cancels only when the list opened it: otherwise the
// entry cannot be left without a name.

#include "src/interface/MenuWindow.h"

namespace qelgame
{
class CGUIEditBox;
}

class CUserNameMenu : public CMenuWindow
{
public:
    CUserNameMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Opens with an empty name that has the focus.
    int Show() override;

    qelgame::CGUIEditBox* GetEdit() const { return mEdit; }

private:
    void EnableOk();

    qelgame::CGUIEditBox* mEdit = nullptr;
    qelgame::CGUIBaseObject* mOk = nullptr;
};

extern CUserNameMenu* mUserNameMenu;
