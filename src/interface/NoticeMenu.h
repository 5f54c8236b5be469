#pragma once
// A notice of the dialog family closed by its one button "BOk" (the click bit, no command): the
// no-sound, win, bad-window-mode and profile-file notices. The closing ends with the window hidden;
// whoever opened it decides what follows.

#include "src/interface/MenuWindow.h"

namespace qelgame
{
class CGUIBaseObject;
}

class CNoticeMenu : public CMenuWindow
{
public:
    // row: the window's row of the dialog family.
    CNoticeMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent, const wchar_t* row);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // During a transition one step of it; at rest "BOk" alone, whose click closes the notice.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;

private:
    qelgame::CGUIBaseObject* mOk = nullptr;
};
