#pragma once
// The notice that a profile file cannot be read and will be removed. The main menu opens it with the
// file's name and removes the file once the notice has closed (hidden).

#include "src/interface/NoticeMenu.h"

#include <string>

class CUserDestroyMenu : public CNoticeMenu
{
public:
    CUserDestroyMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    using CNoticeMenu::Show;
    // Opens naming the file without its extension (everything from the first "." goes); the first
    // frame is already faded and shrunk.
    virtual int Show(const std::wstring& fileName);

private:
    qelgame::CGUIBaseObject* mName = nullptr;
};

extern CUserDestroyMenu* mUserDestroyMenu;
