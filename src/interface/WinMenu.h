#pragma once
// The notice that the main story has been completed; the main menu opens it when the story was
// completed once.

#include "src/interface/NoticeMenu.h"

class CWinMenu : public CNoticeMenu
{
public:
    CWinMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // Opens showing the text the current profile calls for, then saves the profile.
    int Show() override;

private:
    qelgame::CGUIBaseObject* mText = nullptr;
    qelgame::CGUIBaseObject* mText2 = nullptr;
};

extern CWinMenu* mWinMenu;
