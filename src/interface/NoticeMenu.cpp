/*
 * Runs a notice with a single button: the constructor picks the transition row, loading finds the
 * button, and Update bypasses the form's own update.
 */
#include "src/interface/NoticeMenu.h"

#include "src/interface/ChildClick.h"

CNoticeMenu::CNoticeMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent, const wchar_t* row)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(row));
}

int CNoticeMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    // A failed load clears the pointer, so no button from an earlier load is kept.
    mOk = result < 0 ? nullptr : GetChild(L"BOk");
    return result;
}

int CNoticeMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (GetTransitionState() != 0)
    {
        Animate(dt);
        return 0;
    }
    if (GetVisible() && UpdateChildClicked(mOk, dt, cursor))
        Close();
    return 0;
}
