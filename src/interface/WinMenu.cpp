/*
 * Picks one of two texts when the window opens and then stores the profile. LoadProperty finds
 * both children, and Show switches them by WinTextState and StoryCompletions; a profile that
 * matches neither test leaves their visibility as it was.
 */
#include "src/interface/WinMenu.h"

#include "engine/gui/GUIBaseObject.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"

CWinMenu* mWinMenu = nullptr;

namespace
{
void ShowChild(qelgame::CGUIBaseObject* child, bool shown)
{
    if (child)
        child->SetVisible(shown ? 1 : 0);
}
} // namespace

CWinMenu::CWinMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CNoticeMenu(core, parent, L"CWinMenu")
{
}

int CWinMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CNoticeMenu::LoadProperty(element, flags, data);
    mText = result < 0 ? nullptr : GetChild(L"Text");
    mText2 = result < 0 ? nullptr : GetChild(L"Text2");
    return result;
}

int CWinMenu::Show()
{
    CNoticeMenu::Show();
    // Both branches run in turn: the count's text wins whenever the count is 1.
    if (mCurrentProfile.WinTextState == 1)
    {
        // Moving from 1 to 2 keeps this branch from running at the next opening; the save below
        // makes that last.
        mCurrentProfile.WinTextState = 2;
        ShowChild(mText, false);
        ShowChild(mText2, true);
    }
    if (mCurrentProfile.StoryCompletions == 1)
    {
        ShowChild(mText, true);
        ShowChild(mText2, false);
    }
    if (mUserProfiles)
        mUserProfiles->SaveUser(mCurrentProfile);
    return 1;
}
